// The interrupt request is one process-wide word; the hold-back depth is per
// thread. Interruptible waits register a wake-up in a list under one lock;
// raising sets the word first and then wakes every registered wait, so a
// wait that tests the word after registering never sleeps through a request.
// Taking the request wakes whoever waits on the word for it to be taken.
#include "process/failure/Interrupt.h"

#include <atomic>
#include <cstdint>
#include <mutex>

#include "platform/Platform.h"
#include "process/failure/AsyncException.h"

namespace tc::process {
namespace {

std::atomic<std::uint32_t> pending{0};  // 1 while an interrupt is asked for and not taken
thread_local int maskDepth = 0;

std::mutex& registryLock() {
  static std::mutex m;
  return m;
}
WakeOnInterrupt* registryHead = nullptr;  // guarded by registryLock()

}  // namespace

void raiseUserInterrupt() {
  pending.store(1, std::memory_order_seq_cst);
  std::lock_guard<std::mutex> g(registryLock());
  for (WakeOnInterrupt* w = registryHead; w; w = w->next_) w->wake_(w->arg_);
}

bool interruptPending() noexcept { return pending.load(std::memory_order_seq_cst) != 0; }

void awaitInterruptTaken() noexcept {
  while (pending.load(std::memory_order_seq_cst) != 0) platform::waitWord(pending, 1);
}

bool claimInterrupt() noexcept {
  if (pending.load(std::memory_order_seq_cst) == 0 ||
      pending.exchange(0, std::memory_order_seq_cst) == 0) {
    return false;
  }
  platform::wakeAllWord(pending);
  return true;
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
