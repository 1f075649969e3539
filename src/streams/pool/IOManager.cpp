// The I/O worker pool. Submitting makes a WorkItem with the next request
// number, starts a worker when fewer are idle than requests wait, and queues
// the item; a worker takes the oldest item, makes the device call with no lock
// held, stores the outcome in the completion table and hands it to the
// waiting thread (CompletionTable.h tells how delivery maps onto OS threads).
// Both sides of the hand-over spin briefly before they sleep, while that
// pays (SpinWait.h).
//
// The pool's state is laid out by which thread writes it, so that a
// hand-over between one asker and one worker writes no cache line from both
// sides: the asker writes its counters and the queue's adding side on one
// line and the item's slot; the worker writes its counters and the queue's
// taking side on another, the list of items being worked on, the
// completion table, and the asker's waiter (the outcome). What both sides
// read but seldom write (the pool's lock, the number of workers, the exit
// event, who sleeps) sits on lines of its own.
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

// The pool's counters. queueSize (submitted and not yet taken by a worker)
// and workersIdle are not stored: each is the difference of counts that
// only grow and that one side alone writes,
//   queueSize   = submitted - taken,
//   workersIdle = idled - taken,
// (taken is the queue's count of items taken), so the submitter's test
// "workersIdle < queueSize" is idled < submitted, an asker's count against
// a worker's, and neither side writes the other's line. A count read from
// the other side can only be behind: an asker that sees too few idle
// workers tests again after its yield, as the pool's rule says anyway.
// manLock serialises what changes the number of workers: starting one and
// a worker's end (which alone lowers idled).
struct AskerCounts {
  std::atomic<std::uint32_t> nextRequestID{1};  // in submission order; 0 is never given
  std::atomic<std::uint32_t> submitted{0};
};
struct WorkerCounts {
  // Times a worker became idle (at its start and after each item), less the
  // workers that ended.
  std::atomic<std::uint32_t> idled{0};
};

// True when a - b, as counts modulo 2^32, is below 0.
bool behind(std::uint32_t a, std::uint32_t b) noexcept {
  return static_cast<std::int32_t>(a - b) < 0;
}

struct IOManagerState {
  IOManagerState() { platform::ignoreBrokenPipeSignal(); }

  WorkQueue<AskerCounts, WorkerCounts> workQueue;
  AskerCounts& asker = workQueue.adderRider();
  WorkerCounts& workers = workQueue.takerRider();

  // Read by both sides, written only when workers start or end.
  alignas(64) SmallLock manLock;  // guards numWorkers (see AskerCounts)
  std::uint32_t numWorkers = 0;
  Event exitEvent;  // set as the program ends: every worker ends

  // Touched by the workers alone, but for abandoning.
  alignas(64) SmallLock activeLock;  // guards the list of items being worked on
  WorkItem* active = nullptr;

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
  s.completions.awaitRequests();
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

// Waits until the queue holds the item after `takenSoFar` (workAvailable is
// above 0) or the exit event is set. False when the worker is to end: the
// exit event is set and no request waits for a worker. A worker ends by
// lowering idled before it looks at submitted, and a submitter raises
// submitted before it looks at the exit event and idled (all sequentially
// consistent), so that a request submitted meanwhile either is seen here,
// and this worker stays, or sees this worker gone and starts one of its own.
bool awaitWork(IOManagerState& s, std::uint32_t takenSoFar) {
  const auto stop = [&s] { return s.exitEvent.isSet(); };
  while (!s.workQueue.holdsItem(takenSoFar)) {
    if (stop()) {
      std::lock_guard<SmallLock> g(s.manLock);
      s.workers.idled.fetch_sub(1, std::memory_order_seq_cst);
      if (!behind(s.workQueue.takenHint(), s.asker.submitted.load(std::memory_order_seq_cst))) {
        --s.numWorkers;
        return false;
      }
      s.workers.idled.fetch_add(1, std::memory_order_seq_cst);
      return true;  // a request waits: take it, then look again
    }
    if (spinUntil([&] { return s.workQueue.holdsItem(takenSoFar); })) break;
    s.workQueue.sleepForWork(takenSoFar, stop);  // an idle wait
  }
  return true;
}

void IOWorkerProc() {
  IOManagerState& s = pool();
  s.workers.idled.fetch_add(1, std::memory_order_seq_cst);
  WorkItem current;
  WorkItem* const item = &current;
  std::uint32_t takenSoFar = s.workQueue.takenHint();  // a hint for waiting only
  while (awaitWork(s, takenSoFar)) {
    // Taking the item moves this worker from idle to busy and the item out
    // of the queue: idled - taken and submitted - taken both drop by one.
    if (!s.workQueue.take(current, takenSoFar)) continue;  // another worker took it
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
    s.workers.idled.fetch_add(1, std::memory_order_seq_cst);
    if (outcome && item->abandonOp.load(std::memory_order_acquire) == 0) {
      item->onCompletion(item->requestID, item->workData.fd,
                         static_cast<std::int32_t>(outcome->count), item->workData.buf,
                         outcome->error);
    }
    removeActive(s, item);
  }
}

// Starts one more worker unless one became idle meanwhile; under manLock.
// False when none could be started and none exists.
bool startWorker(IOManagerState& s) {
  std::lock_guard<SmallLock> g(s.manLock);
  if (!behind(s.workers.idled.load(std::memory_order_seq_cst),
              s.asker.submitted.load(std::memory_order_seq_cst))) {
    return true;
  }
  ++s.numWorkers;
  try {
    std::thread(IOWorkerProc).detach();
  } catch (const std::system_error&) {
    --s.numWorkers;
    return s.numWorkers != 0;
  }
  return true;
}

// Submits a request of the given work kind; the waiter, when given, awaits
// it from before the item is queued. Returns the request number, or 0 when
// no worker could be started and none exists (nothing was queued).
std::uint32_t addIORequest(std::uint32_t workKind, int fd, std::uint32_t len, void* buf,
                           RequestWaiter* waiter) {
  IOManagerState& s = pool();
  WorkItem item;
  item.workKind = workKind;
  item.workData.fd = fd;
  item.workData.len = len;
  item.workData.buf = buf;
  item.onCompletion = &onIOComplete;
  item.requestID = s.asker.nextRequestID.fetch_add(1, std::memory_order_relaxed);
  if (item.requestID == 0) {  // 0 means none
    item.requestID = s.asker.nextRequestID.fetch_add(1, std::memory_order_relaxed);
  }

  // queueSize grows; then fewer idle workers than waiting requests starts
  // one, after one yield of the processor (a worker about to become idle
  // then usually has).
  const std::uint32_t mine = s.asker.submitted.fetch_add(1, std::memory_order_seq_cst) + 1;
  if (behind(s.workers.idled.load(std::memory_order_seq_cst), mine)) {
    std::this_thread::yield();
    if (!startWorker(s)) {
      s.asker.submitted.fetch_sub(1, std::memory_order_seq_cst);
      return 0;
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

platform::IoResult asyncIO(std::uint32_t workKind, int fd, std::size_t len, void* buf) {
  RequestWaiter& w = threadWaiter();
  // An interrupt asked for before anything is submitted is taken here.
  process::checkInterruptInWait();
  const std::uint32_t seen = w.word.load(std::memory_order_acquire) & RequestWaiter::kDeliveries;
  const std::uint32_t id = addIORequest(workKind, fd, static_cast<std::uint32_t>(len), buf, &w);
  if (id == 0) return platform::IoResult{-1, EAGAIN};
  return awaitOutcome(w, id, seen);
}

}  // namespace

platform::IoResult asyncRead(int fd, DescriptorKind kind, std::size_t len, void* buf) {
  return asyncIO(WORK_READ | (kind == DescriptorKind::Socket ? WORK_SOCKET : 0), fd, len, buf);
}

platform::IoResult asyncWrite(int fd, DescriptorKind kind, std::size_t len, const void* buf) {
  // The worker only reads from buf.
  return asyncIO(WORK_WRITE | (kind == DescriptorKind::Socket ? WORK_SOCKET : 0), fd, len,
                 const_cast<void*>(buf));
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
  // Idle workers look at the exit event again and end; busy ones when their
  // item is done.
  s.workQueue.signalWork();
}

std::uint32_t ioWorkerCount() {
  IOManagerState& s = pool();
  std::lock_guard<SmallLock> g(s.manLock);
  return s.numWorkers;
}

}  // namespace tc::streams
