// The bounded queue of submitted requests: a circular buffer of 16 slots
// holding the items themselves, under a lock, with the semaphores
// workAvailable (items waiting, 0 at start) and roomAvailable (free slots,
// 16 at start). The lock, the indices, both semaphores and the owner's Rider
// (the pool's counters, which the same submissions and takes change) share
// one cache line, so that a hand-over moves that line once each way; each
// slot has a line of its own.
#pragma once

#include <array>
#include <atomic>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <mutex>

#include "streams/pool/Semaphore.h"
#include "streams/pool/SmallLock.h"
#include "streams/pool/WorkItem.h"

namespace tc::streams {

template <typename Rider>
class alignas(64) WorkQueue {
 public:
  static constexpr std::uint32_t kSlots = 16;

  Rider rider;
  Semaphore workAvailable{0};

  // Copies item into the next slot, waiting while all slots are taken, and
  // counts it in workAvailable.
  void add(const WorkItem& item) noexcept {
    roomAvailable_.acquire();
    {
      std::lock_guard<SmallLock> g(lock_);
      assert(count_ < kSlots);
      const std::uint32_t position = taken() + count_;
      Slot& slot = slots_[position % kSlots];
      slot.item = item;
      slot.mark.store(position + 1, std::memory_order_release);
      ++count_;
    }
    workAvailable.release();
  }

  // Moves the oldest item into `into`; false when the queue is empty. A
  // worker calls it after it has taken a workAvailable count. Sets
  // `takenSoFar` to the number of items taken until now, for holdsItem.
  bool take(WorkItem& into, std::uint32_t& takenSoFar) noexcept {
    {
      std::lock_guard<SmallLock> g(lock_);
      if (count_ == 0) return false;
      const std::uint32_t t = taken();
      into = slots_[t % kSlots].item;
      taken_.store(t + 1, std::memory_order_relaxed);
      takenSoFar = t + 1;
      --count_;
    }
    roomAvailable_.release();
    return true;
  }

  // A hint for spinning, read without the lock: true when the slot of the
  // next item to take, after `takenSoFar` items were taken (as the caller's
  // last take told), holds that item. An idle worker spins on the slot it
  // will read, which a submission writes once, rather than on the queue's
  // line, which a submission changes at every step; and the mark is never
  // cleared, so taking does not write the slot's line.
  // The number of items taken so far, read without the lock: the start of
  // a worker's hints.
  std::uint32_t takenHint() const noexcept { return taken(); }
  bool holdsItem(std::uint32_t takenSoFar) const noexcept {
    return slots_[takenSoFar % kSlots].mark.load(std::memory_order_relaxed) == takenSoFar + 1;
  }

 private:
  std::uint32_t taken() const noexcept { return taken_.load(std::memory_order_relaxed); }

  Semaphore roomAvailable_{kSlots};
  SmallLock lock_;
  // Items taken so far (modulo 2^32); the oldest item is in slot
  // taken_ % kSlots. Changed under lock_.
  std::atomic<std::uint32_t> taken_{0};
  std::uint32_t count_ = 0;  // items in the slots
  struct alignas(64) Slot {
    WorkItem item;
    // 1 + the position (items added before it) of the last item put here;
    // set under lock_.
    std::atomic<std::uint32_t> mark{0};
  };
  std::array<Slot, kSlots> slots_{};

  static_assert(sizeof(Rider) + 2 * sizeof(Semaphore) + sizeof(SmallLock) + 8 <= 64,
                "the queue's header and the rider fit one cache line");
};

}  // namespace tc::streams
