// Interrupting the main flow. Another thread asks for an interrupt with
// raiseUserInterrupt(); the main flow takes it, as a thrown UserInterrupt, at
// its next interruptible point:
//  - checkInterrupt(), called at points of long computations, unless the
//    interrupt is held back (MaskInterrupts);
//  - any interruptible wait (for a Handle's lock, for a device outcome), held
//    back or not: a wait ends at once when an interrupt is asked for.
// Taking the interrupt clears the request. The request is one per process:
// in this program only the main flow waits interruptibly, so whichever wait
// takes it is the main flow's.
#pragma once

namespace tc::process {

// Asks for UserInterrupt in the main flow and wakes it from any interruptible
// wait (every registered WakeOnInterrupt). Thread-safe; not for use inside a
// signal handler.
void raiseUserInterrupt();

// True while an interrupt has been asked for and not yet taken.
bool interruptPending() noexcept;

// Waits until no interrupt is pending: the one asked for has been taken.
// Sleeps on the request itself, which taking it wakes. Thread-safe.
void awaitInterruptTaken() noexcept;

// Takes a pending interrupt: clears the request and returns true when there
// was one. For waits that must undo something before they throw.
bool claimInterrupt() noexcept;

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

// Registration of an interruptible wait: while it lives, raiseUserInterrupt
// calls wake(arg) once per request, on the raising thread, under the
// registry's lock (so wake must not register or unregister). The protocol of
// a wait: register, then test interruptPending() before every sleep, so that
// a request made before the registration is not missed.
class WakeOnInterrupt {
 public:
  using WakeFn = void (*)(void* arg) noexcept;
  WakeOnInterrupt(WakeFn wake, void* arg);
  ~WakeOnInterrupt();
  WakeOnInterrupt(const WakeOnInterrupt&) = delete;
  WakeOnInterrupt& operator=(const WakeOnInterrupt&) = delete;

 private:
  friend void raiseUserInterrupt();
  WakeFn wake_;
  void* arg_;
  WakeOnInterrupt* prev_ = nullptr;
  WakeOnInterrupt* next_ = nullptr;
};

}  // namespace tc::process
