// The table of outcomes not yet delivered (200 entries of request number,
// byte count, error number, a lock, a semaphore of free entries and an event
// set while the table holds entries), and the threads that wait for them.
//
// Delivery on OS threads: each asking thread has one RequestWaiter for its
// life, enrolled here, that names the request it awaits. The worker that
// stores an outcome at once runs awaitRequests, which hands every entry to
// the waiter awaiting that request number (outcome, then the delivered bit
// of its wait word, then a wake-up only if the waiter sleeps), frees the
// entry, empties the table and resets the event. An entry that no waiter
// awaits (its asker was interrupted and abandoned it) is dropped.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>

#include "platform/Platform.h"
#include "streams/Event.h"
#include "streams/Semaphore.h"

namespace tc::streams {

struct RequestWaiter {
  // Bits of the wait word.
  static constexpr std::uint32_t kDelivered = 1;    // outcome holds the result
  static constexpr std::uint32_t kInterrupted = 2;  // an interrupt was asked for
  static constexpr std::uint32_t kSleeping = 4;     // the waiter sleeps on word

  std::atomic<std::uint32_t> word{0};
  std::atomic<std::uint32_t> awaited{0};  // request number awaited; 0: none
  platform::IoResult outcome{0, 0};       // written before kDelivered is set
  RequestWaiter* next = nullptr;          // enrolled waiters, under the table lock
};

class CompletionTable {
 public:
  static constexpr std::size_t kEntries = 200;

  // onIOComplete: waits for a free entry and stores the outcome; sets the
  // event when the entry is the first.
  void add(std::uint32_t requestID, std::int32_t count, int errnum) noexcept;

  // Hands the stored outcomes to their waiters. With mayWait, first waits
  // until the table holds an entry.
  void awaitRequests(bool mayWait) noexcept;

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
  std::mutex lock_;
  std::array<Entry, kEntries> entries_{};
  std::size_t used_ = 0;
  Semaphore freeEntries_{kEntries};
  Event filled_;
  RequestWaiter* waiters_ = nullptr;
};

}  // namespace tc::streams
