// The table of outcomes not yet delivered (200 entries of request number,
// byte count, error number, a lock and a semaphore of free entries), and the
// threads that wait for them.
//
// Delivery on OS threads: each asking thread has one RequestWaiter for its
// life, enrolled here, that names the request it awaits, and waits on it
// itself. The worker that stores an outcome at once runs awaitRequests,
// which hands every entry to the waiter awaiting that request number
// (outcome, then the delivery count of its wait word, then a wake-up only if
// the waiter sleeps), frees the entry and empties the table. So no thread
// ever waits for the table to fill, and the table keeps no event for that.
// An entry that no waiter awaits (its asker was interrupted and abandoned
// it) is dropped.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "platform/Platform.h"
#include "streams/pool/Semaphore.h"
#include "streams/pool/SmallLock.h"

namespace tc::streams {

// One line, written by the asker at submission (awaited) and by the
// delivering worker (awaited, outcome, word), so that a delivery moves it
// once: the worker claims it with one compare-and-swap on awaited.
struct alignas(64) RequestWaiter {
  // Bits of the wait word; above them, the count of outcomes delivered, so
  // that the asker notes the count before it submits and waits for a change
  // without clearing anything between requests.
  static constexpr std::uint32_t kInterrupted = 1;  // an interrupt was asked for
  static constexpr std::uint32_t kSleeping = 2;     // the waiter sleeps on word
  static constexpr std::uint32_t kOneDelivery = 4;
  static constexpr std::uint32_t kDeliveries = ~(kInterrupted | kSleeping);

  std::atomic<std::uint32_t> word{0};
  std::atomic<std::uint32_t> awaited{0};  // request number awaited; 0: none
  platform::IoResult outcome{0, 0};       // written before the count grows
  RequestWaiter* next = nullptr;          // enrolled waiters, under the table lock
};

class alignas(64) CompletionTable {
 public:
  static constexpr std::size_t kEntries = 200;

  // onIOComplete: waits for a free entry and stores the outcome.
  void add(std::uint32_t requestID, std::int32_t count, int errnum) noexcept;

  // Hands the stored outcomes to their waiters and empties the table.
  void awaitRequests() noexcept;

  void enrol(RequestWaiter& w) noexcept;
  void withdraw(RequestWaiter& w) noexcept;
  // The waiter stops awaiting: no outcome is delivered to it afterwards.
  void forget(RequestWaiter& w) noexcept;

 private:
  struct Entry {
    std::uint32_t requestID;
    std::int32_t count;
    int errnum;
  };
  SmallLock lock_;
  std::array<Entry, kEntries> entries_{};
  std::size_t used_ = 0;
  Semaphore freeEntries_{kEntries};
  RequestWaiter* waiters_ = nullptr;
};

}  // namespace tc::streams
