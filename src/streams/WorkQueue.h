// The bounded queue of submitted requests: a circular buffer of 16 slots
// holding the items themselves, under a lock, with the semaphores
// workAvailable (items waiting, 0 at start) and roomAvailable (free slots,
// 16 at start). The lock, the indices and roomAvailable share one cache
// line, workAvailable has one, and so has each slot: a hand-over moves only
// those lines between the submitting thread and the worker.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "streams/Semaphore.h"
#include "streams/SmallLock.h"
#include "streams/WorkItem.h"

namespace tc::streams {

class alignas(64) WorkQueue {
 public:
  static constexpr std::size_t kSlots = 16;

  // Copies item into the next slot, waiting while all slots are taken, and
  // counts it in workAvailable.
  void add(const WorkItem& item) noexcept;

  // Moves the oldest item into `into`; false when the queue is empty. A
  // worker calls it after it has taken a workAvailable count.
  bool take(WorkItem& into) noexcept;

  // On a line of its own: an idle worker spins on it, and a line that is
  // spun on should be written once per hand-over, not at every step of it.
  alignas(64) Semaphore workAvailable{0};

 private:
  alignas(64) Semaphore roomAvailable_{kSlots};
  SmallLock lock_;
  std::uint32_t head_ = 0;   // oldest item
  std::uint32_t count_ = 0;  // items in the slots
  struct alignas(64) Slot {
    WorkItem item;
  };
  std::array<Slot, kSlots> slots_{};
};

}  // namespace tc::streams
