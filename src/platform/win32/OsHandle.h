// The operating-system handle behind a C runtime descriptor, for the Windows
// layer's own use.
#pragma once

#include <io.h>
#include <windows.h>

namespace tc::platform::win32 {

// INVALID_HANDLE_VALUE when fd has no handle (also when the runtime answers
// -2, a standard descriptor with no stream behind it).
inline HANDLE osHandle(int fd) noexcept {
  intptr_t h = ::_get_osfhandle(fd);
  if (h == -1 || h == -2) return INVALID_HANDLE_VALUE;
  return reinterpret_cast<HANDLE>(h);
}

}  // namespace tc::platform::win32
