// A counting semaphore whose fast paths stay in user space: release calls the
// kernel only when a thread sleeps on it, and acquire spins (SpinWait.h)
// before it sleeps on the count word (platform::waitWord, a futex on
// Linux). std::counting_semaphore of the standard library in use wakes the
// kernel on every release from zero and yields the processor inside
// try_acquire, which costs more than the device write that the pool hands
// over. Eight bytes, so that it can share a cache line with the data that
// the same hand-over touches.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/Platform.h"
#include "streams/pool/SpinWait.h"

namespace tc::streams {

class Semaphore {
 public:
  explicit Semaphore(std::uint32_t initial) noexcept : count_(initial) {}
  Semaphore(const Semaphore&) = delete;
  Semaphore& operator=(const Semaphore&) = delete;

  // Starts with a compare-and-swap that guesses a count of 1 rather than
  // with a load: the count's line, last written by the other side of a
  // hand-over, then comes over once, for writing.
  bool tryAcquire() noexcept {
    std::uint32_t c = 1;
    while (!count_.compare_exchange_weak(c, c - 1, std::memory_order_acquire,
                                         std::memory_order_relaxed)) {
      if (c == 0) return false;
    }
    return true;
  }

  // True when a count is there to take: a load only, for spinning.
  bool available() const noexcept { return count_.load(std::memory_order_relaxed) > 0; }

  void acquire() noexcept {
    if (spinUntil([this] { return available() && tryAcquire(); })) return;
    acquireWithoutSpinning();
  }

  // For a caller that has done its own spinning.
  void acquireWithoutSpinning() noexcept {
    if (tryAcquire()) return;
    // Sleepers are counted before the count is tested again, and release
    // adds to the count before it reads the sleepers (both sequentially
    // consistent), so one of the two sides always sees the other.
    sleepers_.fetch_add(1, std::memory_order_seq_cst);
    while (!tryAcquire()) platform::waitWord(count_, 0);
    sleepers_.fetch_sub(1, std::memory_order_relaxed);
  }

  void release(std::uint32_t n = 1) noexcept {
    count_.fetch_add(n, std::memory_order_seq_cst);
    if (sleepers_.load(std::memory_order_seq_cst) == 0) return;
    if (n == 1) {
      platform::wakeOneWord(count_);
    } else {
      platform::wakeAllWord(count_);
    }
  }

 private:
  std::atomic<std::uint32_t> count_;
  std::atomic<std::uint32_t> sleepers_{0};
};

}  // namespace tc::streams
