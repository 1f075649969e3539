// Descriptor modes and the console test on the Windows C runtime: binary mode
// for the standard streams, text mode for the duration of a report, and the
// console's line input. A descriptor is a console only when _isatty, then
// _get_osfhandle, then GetConsoleMode all succeed.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include "platform/Platform.h"
#include "platform/win32/OsHandle.h"

namespace tc::platform {

void setBinaryMode(int fd) noexcept { (void)::_setmode(fd, _O_BINARY); }

int setTextMode(int fd) noexcept { return ::_setmode(fd, _O_TEXT); }

void restoreMode(int fd, int previous) noexcept {
  // -1: the descriptor had no mode to restore (setTextMode failed).
  if (previous != -1) (void)::_setmode(fd, previous);
}

bool isConsole(int fd) noexcept {
  if (::_isatty(fd) == 0) return false;
  HANDLE h = win32::osHandle(fd);
  if (h == INVALID_HANDLE_VALUE) return false;
  DWORD mode = 0;
  return ::GetConsoleMode(h, &mode) != 0;
}

bool setConsoleLineInput(int fd) noexcept {
  HANDLE h = win32::osHandle(fd);
  if (h == INVALID_HANDLE_VALUE) return false;
  DWORD mode = 0;
  if (!::GetConsoleMode(h, &mode)) return false;
  return ::SetConsoleMode(h, mode | ENABLE_LINE_INPUT) != 0;
}

}  // namespace tc::platform
