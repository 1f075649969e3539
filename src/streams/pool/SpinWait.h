// The spin policy of the pool's waits. A hand-over between two threads costs
// far less when the waiting side spins briefly before it sleeps, but only
// when another processor can run the thread it waits for: on one processor a
// spin only delays that thread. So spinning is decided once per process from
// the processor affinity, and each spin is bounded (kSpinBudget) so that an
// idle wait (a console waiting minutes for a reply) sleeps and costs no CPU.
#pragma once

#include <chrono>

#include "platform/Platform.h"

namespace tc::streams {

// About the time in which the other side of a steady dialogue hands the next
// request or outcome over; a longer wait is an idle one and sleeps.
inline constexpr std::chrono::microseconds kSpinBudget{50};

// True when the process may run on several processors; decided once.
bool spinningPays() noexcept;

// Spins until ready() holds or kSpinBudget has passed; returns ready()'s
// last answer. Without spinning (one processor) it asks ready() once.
template <typename Ready>
bool spinUntil(Ready&& ready) {
  if (ready()) return true;
  if (!spinningPays()) return false;
  const auto deadline = std::chrono::steady_clock::now() + kSpinBudget;
  for (unsigned i = 1;; ++i) {
    platform::spinPause();
    if (ready()) return true;
    // The clock is read every 32 pauses: a pause is some tens of cycles.
    if (i % 32 == 0 && std::chrono::steady_clock::now() >= deadline) return false;
  }
}

}  // namespace tc::streams
