// Processors and spinning on Windows: the process affinity mask tells whether
// several processors may run the process at once; YieldProcessor is the
// processor's pause hint. Windows has no broken-pipe signal: a write to a
// pipe whose reader has gone fails on its own.
#include <windows.h>

#include <bit>

#include "platform/Platform.h"

namespace tc::platform {

void ignoreBrokenPipeSignal() noexcept {}

bool severalProcessorsAvailable() noexcept {
  DWORD_PTR process = 0, system = 0;
  if (!::GetProcessAffinityMask(::GetCurrentProcess(), &process, &system)) return false;
  return std::popcount(static_cast<unsigned long long>(process)) > 1;
}

void spinPause() noexcept { YieldProcessor(); }

}  // namespace tc::platform
