// Storing outcomes and handing them to the waiting threads.
#include "streams/pool/CompletionTable.h"

#include <mutex>

namespace tc::streams {

void CompletionTable::add(std::uint32_t requestID, std::int32_t count, int errnum) noexcept {
  freeEntries_.acquire();
  std::lock_guard<SmallLock> g(lock_);
  entries_[used_++] = Entry{requestID, count, errnum};
}

void CompletionTable::awaitRequests() noexcept {
  std::lock_guard<SmallLock> g(lock_);
  if (used_ == 0) return;
  for (std::size_t i = 0; i < used_; ++i) {
    const Entry& e = entries_[i];
    for (RequestWaiter* w = waiters_; w; w = w->next) {
      // A compare-and-swap, not a load: the line comes over once, for
      // writing.
      std::uint32_t awaited = e.requestID;
      if (!w->awaited.compare_exchange_strong(awaited, 0, std::memory_order_acquire,
                                              std::memory_order_relaxed))
        continue;
      w->outcome = platform::IoResult{e.count, e.errnum};
      // The waiter outlives its enrolment, which ends under this lock, so
      // the word may be touched after the waiter has seen the delivery.
      const std::uint32_t old =
          w->word.fetch_add(RequestWaiter::kOneDelivery, std::memory_order_acq_rel);
      if (old & RequestWaiter::kSleeping) platform::wakeOneWord(w->word);
      break;
    }
  }
  freeEntries_.release(static_cast<std::uint32_t>(used_));
  used_ = 0;
}

void CompletionTable::enrol(RequestWaiter& w) noexcept {
  std::lock_guard<SmallLock> g(lock_);
  w.next = waiters_;
  waiters_ = &w;
}

void CompletionTable::withdraw(RequestWaiter& w) noexcept {
  std::lock_guard<SmallLock> g(lock_);
  for (RequestWaiter** p = &waiters_; *p; p = &(*p)->next) {
    if (*p == &w) {
      *p = w.next;
      break;
    }
  }
}

void CompletionTable::forget(RequestWaiter& w) noexcept {
  std::lock_guard<SmallLock> g(lock_);
  w.awaited.store(0, std::memory_order_relaxed);
}

}  // namespace tc::streams
