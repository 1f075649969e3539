// Interrupting the main flow. Another thread asks for an interrupt with
// raiseUserInterrupt(); the main flow takes it, as a thrown UserInterrupt, at
// its next interruptible point:
//  - checkInterrupt(), called at points of long computations, unless the
//    interrupt is held back (MaskInterrupts);
//  - any interruptible wait (for a Handle's lock, for a device outcome), held
//    back or not: a wait ends at once when an interrupt is asked for.
// Taking the interrupt clears the request.
#pragma once

namespace tc::process {

// Asks for UserInterrupt in the main flow and wakes it from any interruptible
// wait. Thread-safe; not for use inside a signal handler.
void raiseUserInterrupt();

// True while an interrupt has been asked for and not yet taken.
bool interruptPending() noexcept;

// Throws UserInterrupt when one is pending and interrupts are not held back
// on this thread.
void checkInterrupt();

// Throws UserInterrupt when one is pending, held back or not: used by the
// interruptible waits.
void checkInterruptInWait();

// Holds back interrupts at check points for its lifetime; nestable.
class MaskInterrupts {
 public:
  MaskInterrupts() noexcept;
  ~MaskInterrupts();
  MaskInterrupts(const MaskInterrupts&) = delete;
  MaskInterrupts& operator=(const MaskInterrupts&) = delete;
};

bool interruptsMasked() noexcept;

}  // namespace tc::process
