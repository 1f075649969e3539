// A manual-reset event of a mutex and a condition variable: set wakes every
// waiter and stays set until reset. Each set also counts a generation, so that
// a waiter can wait for a set that came after a moment it noted, and does not
// sleep through a set-and-reset pulse that came before it began to wait.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace tc::streams {

class Event {
 public:
  void set() {
    std::lock_guard<std::mutex> g(m_);
    set_ = true;
    ++generation_;
    cv_.notify_all();
  }
  void reset() {
    std::lock_guard<std::mutex> g(m_);
    set_ = false;
  }
  bool isSet() const {
    std::lock_guard<std::mutex> g(m_);
    return set_;
  }
  std::uint64_t generation() const {
    std::lock_guard<std::mutex> g(m_);
    return generation_;
  }
  void wait() {
    std::unique_lock<std::mutex> lk(m_);
    cv_.wait(lk, [this] { return set_; });
  }
  // Returns when the event is set, or has been set since generation() gave g.
  void waitSetSince(std::uint64_t g) {
    std::unique_lock<std::mutex> lk(m_);
    cv_.wait(lk, [&] { return set_ || generation_ != g; });
  }

 private:
  mutable std::mutex m_;
  std::condition_variable cv_;
  bool set_ = false;
  std::uint64_t generation_ = 0;
};

}  // namespace tc::streams
