// The I/O worker pool. Submitting makes a WorkItem with the next request
// number, starts a worker when fewer are idle than requests wait, and queues
// the item; a worker takes the oldest item, makes the device call with no lock
// held, stores the outcome in the completion table and hands it to the
// waiting thread (CompletionTable.h tells how delivery maps onto OS threads).
// Both sides of the hand-over spin briefly before they sleep (SpinWait.h).
// A hand-over between one asker and one worker moves few cache lines: the
// queue's line, which carries the pool's counters too, one slot, and the
// asker's waiter; the completion table and the list of items being worked
// on stay with the worker.
#include "streams/pool/IOManager.h"

#include <cerrno>
#include <mutex>
#include <optional>
#include <thread>

#include "process/failure/AsyncException.h"
#include "process/failure/Interrupt.h"
#include "streams/pool/CompletionTable.h"
#include "streams/device/Device.h"
#include "streams/pool/Event.h"
#include "streams/pool/SmallLock.h"
#include "streams/pool/WorkItem.h"
#include "streams/pool/WorkQueue.h"

namespace tc::streams {
namespace {

// The counters that submitting and taking both change, riding on the
// queue's line.
struct PoolCounts {
  SmallLock manLock;                // guards the four counters below
  std::uint32_t queueSize = 0;      // submitted and not yet taken by a worker
  std::uint32_t numWorkers = 0;
  std::uint32_t workersIdle = 0;
  std::uint32_t nextRequestID = 1;  // given under manLock, in submission order
  std::atomic<std::uint32_t> requestsIssued{0};
};

struct IOManagerState {
  IOManagerState() { platform::ignoreBrokenPipeSignal(); }

  WorkQueue<PoolCounts> workQueue;
  PoolCounts& counts = workQueue.rider;
  Event exitEvent;

  // Touched by the workers alone, but for abandoning and the end. The
  // worker reads `exiting` between items: on the queue's line it would pull
  // that line away from the asker's next submission.
  alignas(64) SmallLock activeLock;  // guards the list of items being worked on
  WorkItem* active = nullptr;
  std::atomic<bool> exiting{false};  // the exit event is set (read without its lock)

  CompletionTable completions;
  Event consoleEventCompletion;
};

// Made on first use and never destroyed: workers may still run while the
// process ends.
IOManagerState& pool() {
  static IOManagerState* state = new IOManagerState;
  return *state;
}

void onIOComplete(std::uint32_t requestID, int, std::int32_t count, void*, int errnum) {
  IOManagerState& s = pool();
  s.completions.add(requestID, count, errnum);
  s.counts.requestsIssued.fetch_sub(1, std::memory_order_relaxed);
  s.completions.awaitRequests(false);
}

// The asking thread's waiter, enrolled for the thread's life; an interrupt
// sets its kInterrupted bit and wakes it.
struct ThreadWaiter {
  static void wake(void* arg) noexcept {
    auto* w = static_cast<RequestWaiter*>(arg);
    w->word.fetch_or(RequestWaiter::kInterrupted, std::memory_order_acq_rel);
    platform::wakeAllWord(w->word);
  }
  ThreadWaiter() : onInterrupt(&ThreadWaiter::wake, &waiter) { pool().completions.enrol(waiter); }
  ~ThreadWaiter() { pool().completions.withdraw(waiter); }

  RequestWaiter waiter;
  process::WakeOnInterrupt onInterrupt;
};

RequestWaiter& threadWaiter() {
  thread_local ThreadWaiter tw;
  return tw.waiter;
}

void addActive(IOManagerState& s, WorkItem* item) {
  std::lock_guard<SmallLock> g(s.activeLock);
  item->link = s.active;
  s.active = item;
}

void removeActive(IOManagerState& s, WorkItem* item) {
  std::lock_guard<SmallLock> g(s.activeLock);
  for (WorkItem** p = &s.active; *p; p = &(*p)->link) {
    if (*p == item) {
      *p = item->link;
      break;
    }
  }
}

// The worker's read: retried after a console read that a console control
// event aborted, once the event's handling has pulsed the completion signal,
// unless the asker has abandoned it (then no outcome).
std::optional<platform::IoResult> workerRead(IOManagerState& s, WorkItem& item) {
  DeviceOps& ops = deviceOps();
  const auto& d = item.workData;
  for (;;) {
    // Noted before the read, so that a pulse given while the read returns
    // and before the wait begins is not missed.
    const std::uint32_t pulses = s.consoleEventCompletion.generation();
    // A socket would be read by the same device call (no standard stream is
    // one).
    const platform::IoResult r = ops.read(d.fd, d.buf, d.len);
    if (r.count == 0 && d.len > 0 && ops.readAborted(d.fd, d.len)) {
      s.consoleEventCompletion.waitSetSince(pulses);
      if (item.abandonOp.load(std::memory_order_acquire) != 0) return std::nullopt;
      continue;
    }
    return r.count == -1 ? r : platform::IoResult{r.count, 0};
  }
}

platform::IoResult workerWrite(WorkItem& item) {
  const auto& d = item.workData;
  const platform::IoResult r = deviceOps().write(d.fd, d.buf, d.len);
  return r.count == -1 ? r : platform::IoResult{r.count, 0};
}

// Waits for a workAvailable count. False when the worker is to end: the exit
// event is set and no request waits (tested under manLock, so that a request
// submitted meanwhile either sees this worker still idle, and the worker sees
// its queueSize, or starts a worker of its own).
bool awaitWork(IOManagerState& s, std::uint32_t takenSoFar) {
  if (s.exiting.load(std::memory_order_acquire)) {
    std::lock_guard<SmallLock> g(s.counts.manLock);
    if (s.counts.queueSize == 0) {
      --s.counts.workersIdle;
      --s.counts.numWorkers;
      return false;
    }
  }
  // Spun on the slot of the next item (WorkQueue::holdsItem); the count is
  // then there, or about to be.
  Semaphore& work = s.workQueue.workAvailable;
  if (spinUntil([&] { return s.workQueue.holdsItem(takenSoFar); })) {
    work.acquire();
  } else {
    work.acquireWithoutSpinning();  // an idle wait: sleep at once
  }
  return true;
}

void IOWorkerProc() {
  IOManagerState& s = pool();
  {
    std::lock_guard<SmallLock> g(s.counts.manLock);
    ++s.counts.workersIdle;
  }
  WorkItem current;
  WorkItem* const item = &current;
  std::uint32_t takenSoFar = s.workQueue.takenHint();  // a hint for spinning only
  while (awaitWork(s, takenSoFar)) {
    if (!s.workQueue.take(current, takenSoFar)) {  // a count given by the exit event
      takenSoFar = s.workQueue.takenHint();
      continue;
    }
    {
      std::lock_guard<SmallLock> g(s.counts.manLock);
      --s.counts.workersIdle;
      --s.counts.queueSize;
    }
    item->abandonOp.store(0, std::memory_order_relaxed);
    addActive(s, item);

    std::optional<platform::IoResult> outcome;
    if (item->workKind & WORK_READ) {
      outcome = workerRead(s, *item);
    } else {
      outcome = workerWrite(*item);
    }

    // Counted idle before the outcome is delivered: the asker may submit its
    // next request as soon as it has the outcome, and must find this worker
    // idle, so that a steady dialogue keeps using one worker.
    {
      std::lock_guard<SmallLock> g(s.counts.manLock);
      ++s.counts.workersIdle;
    }
    if (outcome && item->abandonOp.load(std::memory_order_acquire) == 0) {
      item->onCompletion(item->requestID, item->workData.fd,
                         static_cast<std::int32_t>(outcome->count), item->workData.buf,
                         outcome->error);
    }
    removeActive(s, item);
  }
}

// Submits a read or write; the waiter, when given, awaits it from before the
// item is queued. Returns the request number, or 0 when no worker could be
// started and none exists (nothing was queued).
std::uint32_t addIORequest(int fd, bool forWriting, bool isSocket, std::uint32_t len,
                           void* buf, RequestWaiter* waiter) {
  IOManagerState& s = pool();
  WorkItem item;
  item.workKind = (forWriting ? WORK_WRITE : WORK_READ) | (isSocket ? WORK_SOCKET : 0);
  item.workData.fd = fd;
  item.workData.len = len;
  item.workData.buf = buf;
  item.onCompletion = &onIOComplete;

  s.counts.requestsIssued.fetch_add(1, std::memory_order_relaxed);
  {
    std::unique_lock<SmallLock> lk(s.counts.manLock);
    item.requestID = s.counts.nextRequestID++;
    if (item.requestID == 0) item.requestID = s.counts.nextRequestID++;  // 0 means none
    ++s.counts.queueSize;
    if (s.counts.workersIdle < s.counts.queueSize) {
      lk.unlock();
      std::this_thread::yield();
      lk.lock();
      if (s.counts.workersIdle < s.counts.queueSize) {
        ++s.counts.numWorkers;
        try {
          std::thread(IOWorkerProc).detach();
        } catch (const std::system_error&) {
          --s.counts.numWorkers;
          if (s.counts.numWorkers == 0) {
            --s.counts.queueSize;
            lk.unlock();
            s.counts.requestsIssued.fetch_sub(1, std::memory_order_relaxed);
            return 0;
          }
        }
      }
    }
  }
  const std::uint32_t id = item.requestID;
  if (waiter) waiter->awaited.store(id, std::memory_order_release);
  s.workQueue.add(item);
  return id;
}

// Waits for the outcome of request id, delivered when the delivery count of
// the waiter's word moves past `seen`, or for an interrupt: then the request
// is abandoned and UserInterrupt raised.
platform::IoResult awaitOutcome(RequestWaiter& w, std::uint32_t id, std::uint32_t seen) {
  const auto done = [seen](std::uint32_t v) {
    return (v & RequestWaiter::kDeliveries) != seen || (v & RequestWaiter::kInterrupted) != 0;
  };
  for (;;) {
    if (!spinUntil([&] { return done(w.word.load(std::memory_order_acquire)); })) {
      std::uint32_t v = w.word.fetch_or(RequestWaiter::kSleeping, std::memory_order_acq_rel) |
                        RequestWaiter::kSleeping;
      while (!done(v)) {
        platform::waitWord(w.word, v);
        v = w.word.load(std::memory_order_acquire);
      }
      w.word.fetch_and(~RequestWaiter::kSleeping, std::memory_order_relaxed);
    }
    const std::uint32_t v = w.word.load(std::memory_order_acquire);
    if ((v & RequestWaiter::kDeliveries) != seen) return w.outcome;
    if (process::claimInterrupt()) {
      pool().completions.forget(w);
      abandonWorkRequest(id);
      throw process::UserInterrupt();
    }
    // The interrupt was taken elsewhere: wait on.
    w.word.fetch_and(~RequestWaiter::kInterrupted, std::memory_order_acq_rel);
  }
}

platform::IoResult asyncIO(int fd, bool forWriting, bool isSocket, std::size_t len, void* buf) {
  RequestWaiter& w = threadWaiter();
  // An interrupt asked for before anything is submitted is taken here.
  process::checkInterruptInWait();
  const std::uint32_t seen = w.word.load(std::memory_order_acquire) & RequestWaiter::kDeliveries;
  const std::uint32_t id =
      addIORequest(fd, forWriting, isSocket, static_cast<std::uint32_t>(len), buf, &w);
  if (id == 0) return platform::IoResult{-1, EAGAIN};
  return awaitOutcome(w, id, seen);
}

}  // namespace

platform::IoResult asyncRead(int fd, bool isSocket, std::size_t len, void* buf) {
  return asyncIO(fd, false, isSocket, len, buf);
}

platform::IoResult asyncWrite(int fd, bool isSocket, std::size_t len, const void* buf) {
  // The worker only reads from buf.
  return asyncIO(fd, true, isSocket, len, const_cast<void*>(buf));
}

void abandonWorkRequest(std::uint32_t requestID) {
  IOManagerState& s = pool();
  std::lock_guard<SmallLock> g(s.activeLock);
  for (WorkItem* item = s.active; item; item = item->link) {
    if (item->requestID == requestID) {
      item->abandonOp.store(1, std::memory_order_release);
      break;
    }
  }
}

void pulseConsoleEventCompletion(std::uint32_t code) {
  if (code != 0 && code != 1) return;
  IOManagerState& s = pool();
  s.consoleEventCompletion.set();
  std::this_thread::yield();
  s.consoleEventCompletion.reset();
}

void shutdownIOManager() {
  IOManagerState& s = pool();
  s.exitEvent.set();
  s.exiting.store(true, std::memory_order_release);
  std::uint32_t workers;
  {
    std::lock_guard<SmallLock> g(s.counts.manLock);
    workers = s.counts.numWorkers;
  }
  // One count per worker wakes the idle ones; a worker that finds no item
  // then sees the exit event and ends.
  if (workers > 0) s.workQueue.workAvailable.release(workers);
}

std::uint32_t ioWorkerCount() {
  IOManagerState& s = pool();
  std::lock_guard<SmallLock> g(s.counts.manLock);
  return s.counts.numWorkers;
}

}  // namespace tc::streams
