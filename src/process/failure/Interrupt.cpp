// The interrupt request is one process-wide flag; the hold-back depth is per
// thread. Interruptible waits register a wake-up in a list under one lock;
// raising sets the flag first and then wakes every registered wait, so a
// wait that tests the flag after registering never sleeps through a request.
#include "process/failure/Interrupt.h"

#include <atomic>
#include <mutex>

#include "process/failure/AsyncException.h"

namespace tc::process {
namespace {

std::atomic<bool> pending{false};
thread_local int maskDepth = 0;

std::mutex& registryLock() {
  static std::mutex m;
  return m;
}
WakeOnInterrupt* registryHead = nullptr;  // guarded by registryLock()

}  // namespace

void raiseUserInterrupt() {
  pending.store(true, std::memory_order_seq_cst);
  std::lock_guard<std::mutex> g(registryLock());
  for (WakeOnInterrupt* w = registryHead; w; w = w->next_) w->wake_(w->arg_);
}

bool interruptPending() noexcept { return pending.load(std::memory_order_seq_cst); }

bool claimInterrupt() noexcept {
  return pending.load(std::memory_order_seq_cst) &&
         pending.exchange(false, std::memory_order_seq_cst);
}

void checkInterrupt() {
  if (maskDepth == 0 && claimInterrupt()) throw UserInterrupt();
}

void checkInterruptInWait() {
  if (claimInterrupt()) throw UserInterrupt();
}

MaskInterrupts::MaskInterrupts() noexcept { ++maskDepth; }
MaskInterrupts::~MaskInterrupts() { --maskDepth; }

bool interruptsMasked() noexcept { return maskDepth > 0; }

WakeOnInterrupt::WakeOnInterrupt(WakeFn wake, void* arg) : wake_(wake), arg_(arg) {
  std::lock_guard<std::mutex> g(registryLock());
  next_ = registryHead;
  if (registryHead) registryHead->prev_ = this;
  registryHead = this;
}

WakeOnInterrupt::~WakeOnInterrupt() {
  std::lock_guard<std::mutex> g(registryLock());
  if (prev_) {
    prev_->next_ = next_;
  } else {
    registryHead = next_;
  }
  if (next_) next_->prev_ = prev_;
}

}  // namespace tc::process
