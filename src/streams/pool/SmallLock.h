// A lock of one 32-bit word for the pool's short critical sections (a few
// counters, a queue slot, a table entry): taking a free lock is one
// compare-and-swap, a taken one is spun on briefly (SpinWait.h) and then
// slept on (a futex on Linux). Its state: 0 free, 1 taken, 2 taken with
// sleepers (the classic three-state futex lock), so unlocking calls the
// kernel only when someone sleeps. Small enough to share a cache line with
// the data it guards, which both sides of a hand-over touch anyway.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/Platform.h"
#include "streams/pool/SpinWait.h"

namespace tc::streams {

class SmallLock {
 public:
  void lock() noexcept {
    std::uint32_t expected = 0;
    if (state_.compare_exchange_strong(expected, 1, std::memory_order_acquire)) return;
    if (spinUntil([this] {
          std::uint32_t free = 0;
          return state_.load(std::memory_order_relaxed) == 0 &&
                 state_.compare_exchange_strong(free, 1, std::memory_order_acquire);
        }))
      return;
    while (state_.exchange(2, std::memory_order_acquire) != 0) platform::waitWord(state_, 2);
  }

  void unlock() noexcept {
    if (state_.exchange(0, std::memory_order_release) == 2) platform::wakeOneWord(state_);
  }

 private:
  std::atomic<std::uint32_t> state_{0};
};

}  // namespace tc::streams
