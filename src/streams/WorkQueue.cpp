// The circular buffer of submitted requests.
#include "streams/WorkQueue.h"

#include <cassert>

namespace tc::streams {

// A slot is claimed before the lock is taken and workAvailable is raised after it is released, so
// a producer blocked on a full queue never holds the lock that take needs.
void WorkQueue::add(WorkItem* item) noexcept {
  roomAvailable_.acquire();
  {
    std::lock_guard<std::mutex> g(lock_);
    assert(count_ < kSlots);
    // With head_ at 14 and count_ at 3 the index is 17 % 16 = 1, so the tail wraps.
    slots_[(head_ + count_) % kSlots] = item;
    ++count_;
  }
  workAvailable.release();
}

WorkItem* WorkQueue::take() noexcept {
  WorkItem* item = nullptr;
  {
    std::lock_guard<std::mutex> g(lock_);
    if (count_ == 0) return nullptr;
    item = slots_[head_];
    head_ = (head_ + 1) % kSlots;
    --count_;
  }
  roomAvailable_.release();
  return item;
}

}  // namespace tc::streams
