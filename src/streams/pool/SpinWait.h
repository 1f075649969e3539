// The spin policy of the pool's waits. A hand-over between two threads costs
// far less when the waiting side spins briefly before it sleeps, but only
// while the thread it waits for is running on another processor: when that
// thread waits for a processor itself (one processor, more runnable threads
// than processors) a spin only burns the time it needs. So each thread
// spins only while its spins have been paying:
//  - a spin that sees its partner answer within kSpinBudget keeps spinning
//    on (and halves the back-off below);
//  - a spin that runs out doubles the thread's back-off (1, 2, 4, ... up to
//    kMaxBackOff) and its next that many waits do not spin at all; the wait
//    after them spins again, as a probe;
//  - a wait that does not spin, or whose spin ran out, yields the processor
//    once before its caller sleeps, so that on one processor the partner
//    runs at once and the outcome is mostly there before any sleep.
// Whether several processors can run the process at all is decided once,
// from its processor affinity; on one processor nothing spins. A CPU quota
// of the process's group (a container's limit) does not stop spinning: it
// throttles the group's threads together, so while the spinner runs its
// partner runs too, and the back-off above stops the spins that do not pay
// (measured: under quotas of 0.5 to 2 processors pausing spins beat both
// yielding spins and no spins, one dialogue alone and eight at once). Every
// spin is bounded, so that an idle wait (a console waiting minutes for a
// reply) sleeps and costs no CPU.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <thread>

#include "platform/Platform.h"

namespace tc::streams {

// About the time in which the other side of a steady dialogue hands the next
// request or outcome over; a longer wait is an idle one and sleeps.
inline constexpr std::chrono::microseconds kSpinBudget{50};

// The longest run of waits without a spin after spins ran out: a probe that
// runs out costs kSpinBudget, so this bounds what probing costs a wait while
// spinning does not pay (50 us / 256, under 0.2 us).
inline constexpr std::uint32_t kMaxBackOff = 256;

// True when the process may run on several processors at once; decided once.
bool spinningPays() noexcept;

// The calling thread's record of its recent spins.
struct SpinHistory {
  std::uint32_t backOff = 0;  // waits to pass without spinning after the next run-out
  std::uint32_t skip = 0;     // waits left to pass without spinning
};
SpinHistory& spinHistory() noexcept;

// Spins until ready() holds or kSpinBudget has passed; true when ready()
// held.
template <typename Ready>
bool spinFor(Ready& ready) {
  const auto deadline = std::chrono::steady_clock::now() + kSpinBudget;
  for (unsigned i = 1;; ++i) {
    platform::spinPause();
    if (ready()) return true;
    // The clock is read every 32 pauses: a pause is some tens of cycles.
    if (i % 32 == 0 && std::chrono::steady_clock::now() >= deadline) return false;
  }
}

// Waits briefly for ready() as the policy above says; returns ready()'s last
// answer. The caller sleeps when it returns false.
template <typename Ready>
bool spinUntil(Ready&& ready) {
  if (ready()) return true;
  if (spinningPays()) {
    SpinHistory& h = spinHistory();
    if (h.skip > 0) {
      --h.skip;
    } else if (spinFor(ready)) {
      h.backOff /= 2;
      return true;
    } else {
      h.backOff = std::clamp(2 * h.backOff, std::uint32_t{1}, kMaxBackOff);
      h.skip = h.backOff;
    }
  }
  std::this_thread::yield();
  return ready();
}

}  // namespace tc::streams
