// The bounded queue of submitted requests: a circular buffer of 16 slots
// holding the items themselves, a lock, and the semaphores workAvailable
// (items waiting, 0 at start, at most 16) and roomAvailable (free slots, 16
// at start).
//
// Built so that no cache line of the common path is written by both sides
// of a hand-over. The lock is two: one serialises the adders (the asking
// threads), one the takers (the workers); each side counts its own items
// (added_, taken_) on a line of its own, and the two semaphores are the
// difference of these counts, never stored:
//   workAvailable = added_ - taken_,   roomAvailable = kSlots - workAvailable.
// An adder writes slot added_ % kSlots and then its mark; a taker reads slot
// taken_ % kSlots once its mark says the item is there. A slot is thus only
// ever written by the one adder that owns its position and read by the one
// taker of that position, and never both at once, since an adder waits for
// room before it writes. Each side also carries its owner's data (a Rider)
// on its line. A side that must wait (a worker for work, an adder for room)
// announces it on a line of its own, which the other side reads and which
// is written only when someone goes to sleep.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>

#include "platform/Platform.h"
#include "streams/pool/SmallLock.h"
#include "streams/pool/SpinWait.h"
#include "streams/pool/WorkItem.h"

namespace tc::streams {

template <typename AdderRider, typename TakerRider>
class WorkQueue {
 public:
  static constexpr std::uint32_t kSlots = 16;

  // Copies item into the next slot, waiting while all slots are taken, and
  // counts it in workAvailable (waking a worker that sleeps for work).
  void add(const WorkItem& item) noexcept {
    {
      std::lock_guard<SmallLock> g(adder_.lock);
      const std::uint32_t a = adder_.added.load(std::memory_order_relaxed);
      // roomAvailable: the taken count last seen can only be behind, so a
      // queue that looks not full is not full.
      if (a - adder_.takenSeen == kSlots) awaitRoom(a);
      Slot& slot = slots_[a % kSlots];
      slot.item = item;
      // Sequentially consistent, as the test of sleeping workers below.
      slot.mark.store(a + 1, std::memory_order_seq_cst);
      adder_.added.store(a + 1, std::memory_order_relaxed);
    }
    if (waits_.workersAsleep.load(std::memory_order_seq_cst) != 0) signalWork();
  }

  // Moves the oldest item into `into`; false when the queue is empty. A
  // worker calls it once awaitWork has seen an item. Sets `takenSoFar` to
  // the number of items taken until now, for holdsItem.
  bool take(WorkItem& into, std::uint32_t& takenSoFar) noexcept {
    {
      std::lock_guard<SmallLock> g(taker_.lock);
      const std::uint32_t t = taker_.taken.load(std::memory_order_relaxed);
      takenSoFar = t;
      if (!holdsItem(t)) return false;
      into = slots_[t % kSlots].item;
      taker_.taken.store(t + 1, std::memory_order_seq_cst);
      takenSoFar = t + 1;
    }
    if (waits_.addersAsleep.load(std::memory_order_seq_cst) != 0) {
      waits_.roomSignal.fetch_add(1, std::memory_order_seq_cst);
      platform::wakeAllWord(waits_.roomSignal);
    }
    return true;
  }

  // True when the slot of the next item to take, after `takenSoFar` items
  // were taken (as the caller's last take told), holds that item: an idle
  // worker spins on the slot it will read, which an adder writes once, and
  // the mark is never cleared, so taking does not write the slot's line.
  bool holdsItem(std::uint32_t takenSoFar) const noexcept {
    return slots_[takenSoFar % kSlots].mark.load(std::memory_order_acquire) == takenSoFar + 1;
  }

  // The number of items taken so far: the start of a worker's hints.
  std::uint32_t takenHint() const noexcept {
    return taker_.taken.load(std::memory_order_relaxed);
  }

  // Sleeps until holdsItem(takenSoFar) or stop() holds. Returns at once when
  // one does; may return without either, so callers test again.
  template <typename Stop>
  void sleepForWork(std::uint32_t takenSoFar, Stop stop) noexcept {
    // Counted asleep before the slot is looked at again, and an adder marks
    // the slot before it looks at the count (both sequentially consistent),
    // so one of the two sides always sees the other.
    waits_.workersAsleep.fetch_add(1, std::memory_order_seq_cst);
    for (;;) {
      const std::uint32_t signal = waits_.workSignal.load(std::memory_order_seq_cst);
      if (slots_[takenSoFar % kSlots].mark.load(std::memory_order_seq_cst) == takenSoFar + 1 ||
          stop()) {
        break;
      }
      platform::waitWord(waits_.workSignal, signal);
    }
    waits_.workersAsleep.fetch_sub(1, std::memory_order_relaxed);
  }

  // Wakes every worker that sleeps for work, so that it looks again (at
  // the queue and at what its stop() tests).
  void signalWork() noexcept {
    waits_.workSignal.fetch_add(1, std::memory_order_seq_cst);
    platform::wakeAllWord(waits_.workSignal);
  }

  AdderRider& adderRider() noexcept { return adder_.rider; }
  TakerRider& takerRider() noexcept { return taker_.rider; }

 private:
  // Under the adders' lock, with all kSlots slots taken as far as the adder
  // had seen: waits until a taker has taken one. Sleepers are counted before
  // the taken count is read again, and a taker changes it before it reads
  // the sleepers (both sequentially consistent).
  void awaitRoom(std::uint32_t a) noexcept {
    adder_.takenSeen = taker_.taken.load(std::memory_order_acquire);
    if (a - adder_.takenSeen < kSlots) return;
    if (spinUntil([&] {
          return a - taker_.taken.load(std::memory_order_acquire) < kSlots;
        })) {
      adder_.takenSeen = taker_.taken.load(std::memory_order_acquire);
      return;
    }
    waits_.addersAsleep.fetch_add(1, std::memory_order_seq_cst);
    for (;;) {
      const std::uint32_t signal = waits_.roomSignal.load(std::memory_order_seq_cst);
      adder_.takenSeen = taker_.taken.load(std::memory_order_seq_cst);
      if (a - adder_.takenSeen < kSlots) break;
      platform::waitWord(waits_.roomSignal, signal);
    }
    waits_.addersAsleep.fetch_sub(1, std::memory_order_relaxed);
  }

  // Written by the adders only (under lock).
  struct alignas(64) AdderSide {
    SmallLock lock;
    std::atomic<std::uint32_t> added{0};  // items added so far (modulo 2^32)
    std::uint32_t takenSeen = 0;          // taker_.taken as last read
    AdderRider rider;
  };
  // Written by the takers only (under lock).
  struct alignas(64) TakerSide {
    SmallLock lock;
    std::atomic<std::uint32_t> taken{0};  // items taken so far (modulo 2^32)
    TakerRider rider;
  };
  // Written only when a side goes to sleep or is woken from it.
  struct alignas(64) Waits {
    std::atomic<std::uint32_t> workersAsleep{0};
    std::atomic<std::uint32_t> workSignal{0};  // the word sleeping workers wait on
    std::atomic<std::uint32_t> addersAsleep{0};
    std::atomic<std::uint32_t> roomSignal{0};  // the word adders wait on for room
  };
  struct alignas(64) Slot {
    WorkItem item;
    // 1 + the position (items added before it) of the last item put here.
    std::atomic<std::uint32_t> mark{0};
  };

  AdderSide adder_;
  TakerSide taker_;
  Waits waits_;
  std::array<Slot, kSlots> slots_{};

  static_assert(sizeof(AdderSide) == 64 && sizeof(TakerSide) == 64,
                "each side and its rider fit one cache line");
};

}  // namespace tc::streams
