// Device reads and writes on the Windows C runtime, as the I/O workers make
// them: _read and _write on descriptors in binary mode. A write that the
// runtime fails with EINVAL while the system says ERROR_NO_DATA (the reader is
// closing the pipe) or ERROR_PIPE_NOT_CONNECTED (the reader has gone: what
// wine reports for an anonymous pipe) is a broken pipe. A read of 0 bytes is end of input,
// unless the system says ERROR_OPERATION_ABORTED on the standard input handle:
// then Ctrl+C or Ctrl+Break aborted a console read.
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <climits>

#include "platform/Platform.h"
#include "platform/win32/OsHandle.h"

namespace tc::platform {
namespace {

// The system's last error right after this thread's last read returned 0
// bytes, kept so that nothing between the read and the question below can
// replace it.
thread_local DWORD lastErrorOfEmptyRead = ERROR_SUCCESS;

// The runtime counts in unsigned int; a larger request is cut, which the
// callers see as a short count.
unsigned int runtimeCount(std::size_t len) noexcept {
  return len > static_cast<std::size_t>(INT_MAX) ? static_cast<unsigned int>(INT_MAX)
                                                 : static_cast<unsigned int>(len);
}

}  // namespace

IoResult deviceRead(int fd, void* buf, std::size_t len) noexcept {
  int n = ::_read(fd, buf, runtimeCount(len));
  if (n == -1) return {-1, errno};
  if (n == 0) lastErrorOfEmptyRead = ::GetLastError();
  return {n, 0};
}

IoResult deviceWrite(int fd, const void* buf, std::size_t len) noexcept {
  int r = ::_write(fd, buf, runtimeCount(len));
  if (r != -1) return {r, 0};
  int e = errno;
  if (e == EINVAL) {
    const DWORD last = ::GetLastError();
    if (last == ERROR_NO_DATA || last == ERROR_PIPE_NOT_CONNECTED) e = EPIPE;
  }
  return {-1, e};
}

bool readAbortedByConsoleEvent(int fd, std::size_t len) noexcept {
  if (len == 0 || lastErrorOfEmptyRead != ERROR_OPERATION_ABORTED) return false;
  HANDLE h = win32::osHandle(fd);
  return h != INVALID_HANDLE_VALUE && h == ::GetStdHandle(STD_INPUT_HANDLE);
}

}  // namespace tc::platform
