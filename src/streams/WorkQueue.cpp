// The circular buffer of submitted requests.
#include "streams/WorkQueue.h"

#include <cassert>
#include <mutex>

namespace tc::streams {

void WorkQueue::add(const WorkItem& item) noexcept {
  roomAvailable_.acquire();
  {
    std::lock_guard<SmallLock> g(lock_);
    assert(count_ < kSlots);
    slots_[(head_ + count_) % kSlots].item = item;
    ++count_;
  }
  workAvailable.release();
}

bool WorkQueue::take(WorkItem& into) noexcept {
  {
    std::lock_guard<SmallLock> g(lock_);
    if (count_ == 0) return false;
    into = slots_[head_].item;
    head_ = (head_ + 1) % kSlots;
    --count_;
  }
  roomAvailable_.release();
  return true;
}

}  // namespace tc::streams
