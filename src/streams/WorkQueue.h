// The bounded queue of submitted requests: a circular buffer of 16 slots
// under a lock, with the semaphores workAvailable (items waiting, 0 at
// start) and roomAvailable (free slots, 16 at start).
#pragma once

#include <array>
#include <cstddef>
#include <mutex>

#include "streams/Semaphore.h"
#include "streams/WorkItem.h"

namespace tc::streams {

class WorkQueue {
 public:
  static constexpr std::size_t kSlots = 16;

  // Appends item, waiting while all slots are taken, and counts it in
  // workAvailable.
  void add(WorkItem* item) noexcept;

  // The oldest item, or nullptr when the queue is empty. A worker calls it
  // after it has taken a workAvailable count.
  WorkItem* take() noexcept;

  Semaphore workAvailable{0};

 private:
  Semaphore roomAvailable_{kSlots};
  std::mutex lock_;
  std::array<WorkItem*, kSlots> slots_{};
  std::size_t head_ = 0;   // oldest item
  std::size_t count_ = 0;  // items in the slots
};

}  // namespace tc::streams
