// Ending the process, at once or after flushing the C runtime's streams, and
// the write of a report in text mode: the C runtime's text mode on the
// descriptor turns every LF into CR LF, whatever mode the stream layer had
// set, which is restored afterwards.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <climits>
#include <cstdio>

#include "platform/Platform.h"

namespace tc::platform {

void writeText(int fd, const char* bytes, std::size_t len) noexcept {
  const int previous = ::_setmode(fd, _O_TEXT);
  while (len > 0) {
    const unsigned int chunk = len > INT_MAX ? INT_MAX : static_cast<unsigned int>(len);
    const int w = ::_write(fd, bytes, chunk);
    if (w <= 0) break;
    bytes += w;
    len -= static_cast<std::size_t>(w);
  }
  if (previous != -1 && previous != _O_TEXT) (void)::_setmode(fd, previous);
}

// TerminateProcess rather than the runtime's exit: no exit-time code and no
// library lock that another (stopped) thread may hold stands in the way.
void exitImmediately(int status) noexcept {
  ::TerminateProcess(::GetCurrentProcess(), static_cast<UINT>(status));
  ::ExitProcess(static_cast<UINT>(status));
}

// The runtime's exit would run the thread library's exit-time code while the
// I/O workers, woken to end, are ending too; under wine that deadlocked about
// one run in a hundred. Everything the program writes has reached its
// descriptor by now, so flushing the C runtime's own streams is all that the
// runtime's exit would add.
void exitProcess(int status) noexcept {
  (void)std::fflush(nullptr);
  exitImmediately(status);
}

}  // namespace tc::platform
