// A manual-reset event on one word: set wakes every waiter and stays set
// until reset. The word holds the set bit and, above it, a count of the sets
// (a generation), so that a waiter can wait for a set that came after a
// moment it noted, and does not sleep through a set-and-reset pulse that
// came before it began to wait. Setting and resetting call the kernel only
// when a thread sleeps on the event.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/Platform.h"

namespace tc::streams {

class Event {
 public:
  void set() noexcept {
    std::uint32_t s = state_.load(std::memory_order_relaxed);
    while (!state_.compare_exchange_weak(s, (s | kSet) + kOneSet, std::memory_order_seq_cst,
                                         std::memory_order_relaxed)) {
    }
    if (sleepers_.load(std::memory_order_seq_cst) > 0) platform::wakeAllWord(state_);
  }
  void reset() noexcept { state_.fetch_and(~kSet, std::memory_order_release); }
  bool isSet() const noexcept { return (state_.load(std::memory_order_acquire) & kSet) != 0; }
  // The number of sets so far (modulo 2^31).
  std::uint32_t generation() const noexcept {
    return state_.load(std::memory_order_acquire) / kOneSet;
  }
  // Returns when the event is set, or has been set since generation() gave g.
  void waitSetSince(std::uint32_t g) noexcept {
    waitUntil([g](std::uint32_t s) { return (s & kSet) != 0 || s / kOneSet != g; });
  }

 private:
  static constexpr std::uint32_t kSet = 1;
  static constexpr std::uint32_t kOneSet = 2;

  // Sleepers are counted before the word is read again, and set changes the
  // word before it reads the sleepers (both sequentially consistent), so a
  // set is never slept through.
  template <typename Done>
  void waitUntil(Done done) noexcept {
    std::uint32_t s = state_.load(std::memory_order_acquire);
    if (done(s)) return;
    sleepers_.fetch_add(1, std::memory_order_seq_cst);
    while (!done(s = state_.load(std::memory_order_seq_cst))) platform::waitWord(state_, s);
    sleepers_.fetch_sub(1, std::memory_order_relaxed);
  }

  std::atomic<std::uint32_t> state_{0};
  std::atomic<std::uint32_t> sleepers_{0};
};

}  // namespace tc::streams
