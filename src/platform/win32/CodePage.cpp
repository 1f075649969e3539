// The code page of the run: the console's input code page, or the system's
// ANSI code page when the process has no console (GetConsoleCP gives 0).
#include <windows.h>

#include "platform/Platform.h"

namespace tc::platform {

std::uint32_t consoleCodePage() {
  UINT cp = ::GetConsoleCP();
  return cp != 0 ? cp : ::GetACP();
}

}  // namespace tc::platform
