// The interrupt request is one process-wide flag; the hold-back depth is per
// thread. Waits that must end on an interrupt register with the stream
// layer's wake-up mechanism (see streams/).
#include "process/Interrupt.h"

#include <atomic>

#include "process/AsyncException.h"

namespace tc::process {
namespace {

std::atomic<bool> pending{false};
thread_local int maskDepth = 0;

[[noreturn]] void take() {
  pending.store(false, std::memory_order_relaxed);
  throw UserInterrupt();
}

}  // namespace

void raiseUserInterrupt() { pending.store(true, std::memory_order_release); }

bool interruptPending() noexcept { return pending.load(std::memory_order_acquire); }

void checkInterrupt() {
  if (maskDepth == 0 && interruptPending()) take();
}

void checkInterruptInWait() {
  if (interruptPending()) take();
}

MaskInterrupts::MaskInterrupts() noexcept { ++maskDepth; }
MaskInterrupts::~MaskInterrupts() { --maskDepth; }

bool interruptsMasked() noexcept { return maskDepth > 0; }

}  // namespace tc::process
