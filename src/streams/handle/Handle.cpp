// The lock cell and the Handle. Taking a free cell is one compare-and-swap;
// a thread that finds it held sleeps on the lock word, registered for
// interrupts, so that waiting for another operation's end can be interrupted.
#include "streams/handle/Handle.h"

#include <utility>

#include "process/failure/AsyncException.h"
#include "process/failure/Interrupt.h"

namespace tc::streams {

bool isReadableHandleType(HandleType t) noexcept {
  return t == HandleType::ReadHandle || t == HandleType::ReadWriteHandle;
}

bool isWritableHandleType(HandleType t) noexcept {
  return t == HandleType::WriteHandle || t == HandleType::AppendHandle ||
         t == HandleType::ReadWriteHandle;
}

// Counted as a waiter first: the count and the held bit share the word, so
// that either the holder's release sees the count and wakes, or this
// thread's next look at the word sees the release.
void HandleLock::lockContended() {
  process::WakeOnInterrupt registration(&HandleLock::wakeOnInterrupt, this);
  word_.fetch_add(kOneWaiter, std::memory_order_relaxed);
  for (;;) {
    std::uint32_t v = word_.load(std::memory_order_acquire);
    while ((v & kHeld) == 0) {
      if (word_.compare_exchange_weak(v, (v | kHeld) - kOneWaiter, std::memory_order_acquire,
                                      std::memory_order_relaxed)) {
        return;
      }
    }
    if (process::claimInterrupt()) {
      word_.fetch_sub(kOneWaiter, std::memory_order_relaxed);
      throw process::UserInterrupt();
    }
    platform::waitWord(word_, v);
  }
}

// Released after the interrupt request was set, so that a waiter that sees
// this change also sees the request.
void HandleLock::wakeOnInterrupt(void* self) noexcept {
  auto* cell = static_cast<HandleLock*>(self);
  cell->word_.fetch_add(kOneWake, std::memory_order_release);
  platform::wakeAllWord(cell->word_);
}

void HandleLock::finalize(const std::u32string& name) {
  Finalizer f = std::move(finalizer_);
  finalizer_ = nullptr;
  if (f) f(name, *this);
}

Handle::Handle(std::u32string name, std::shared_ptr<HandleLock> cell)
    : name_(std::move(name)), cell_(std::move(cell)) {}

Handle::Handle(std::u32string name)
    : Handle(std::move(name),
             std::make_shared<HandleLock>(HandleState{
                 FD{}, HandleType::ClosedHandle, nullptr, BufferMode::noBuffering(), nullptr,
                 nullptr, nullptr, nullptr, nullptr, Newline::LF, Newline::LF, nullptr})) {}

Handle::~Handle() { cell_->finalize(name_); }

}  // namespace tc::streams
