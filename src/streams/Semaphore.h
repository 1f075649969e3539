// A counting semaphore whose fast paths stay in user space: release calls the
// kernel only when a thread sleeps on it, and acquire spins (SpinWait.h)
// before it sleeps on the count (a futex on Linux). std::counting_semaphore
// of the standard library in use wakes the kernel on every release from zero
// and yields the processor inside try_acquire, which costs more than the
// device write that the pool hands over.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/Platform.h"
#include "streams/SpinWait.h"

namespace tc::streams {

class Semaphore {
 public:
  explicit Semaphore(std::int32_t initial) noexcept : count_(initial) {}
  Semaphore(const Semaphore&) = delete;
  Semaphore& operator=(const Semaphore&) = delete;

  bool tryAcquire() noexcept {
    std::int32_t c = count_.load(std::memory_order_relaxed);
    while (c > 0) {
      if (count_.compare_exchange_weak(c, c - 1, std::memory_order_acquire,
                                       std::memory_order_relaxed))
        return true;
    }
    return false;
  }

  void acquire() noexcept {
    if (spinUntil([this] { return tryAcquire(); })) return;
    // Sleepers are counted before the count is tested again, and release
    // adds to the count before it reads the sleepers (both sequentially
    // consistent), so one of the two sides always sees the other.
    sleepers_.fetch_add(1, std::memory_order_seq_cst);
    while (!tryAcquire()) platform::waitWord(count_, 0);
    sleepers_.fetch_sub(1, std::memory_order_relaxed);
  }

  void release(std::int32_t n = 1) noexcept {
    count_.fetch_add(n, std::memory_order_seq_cst);
    if (sleepers_.load(std::memory_order_seq_cst) > 0) {
      if (n == 1) {
        platform::wakeOneWord(count_);
      } else {
        platform::wakeAllWord(count_);
      }
    }
  }

 private:
  std::atomic<std::int32_t> count_;
  std::atomic<std::int32_t> sleepers_{0};
};

}  // namespace tc::streams
