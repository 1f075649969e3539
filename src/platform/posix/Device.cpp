// POSIX descriptors and terminals: bytes pass unchanged (there is no text
// mode), a console is a terminal whose attributes can be read, its line input
// is the canonical mode (ICANON), and a broken pipe is reported as EPIPE once
// SIGPIPE is ignored.
#include <cerrno>
#include <csignal>

#include <sched.h>
#include <termios.h>
#include <unistd.h>

#include "platform/Platform.h"

namespace tc::platform {

// Descriptors carry bytes unchanged on POSIX: the call site stays so that the
// stream layer has one place where the mode would be set.
void setBinaryMode(int) noexcept {}
int setTextMode(int) noexcept { return 0; }
void restoreMode(int, int) noexcept {}

bool isConsole(int fd) noexcept {
  termios t;
  return ::isatty(fd) == 1 && ::tcgetattr(fd, &t) == 0;
}

bool setConsoleLineInput(int fd) noexcept {
  termios t;
  if (::tcgetattr(fd, &t) != 0) return false;
  t.c_lflag |= ICANON;
  return ::tcsetattr(fd, TCSANOW, &t) == 0;
}

IoResult deviceRead(int fd, void* buf, std::size_t len) noexcept {
  for (;;) {
    const ssize_t n = ::read(fd, buf, len);
    if (n >= 0) return {static_cast<long>(n), 0};
    if (errno != EINTR) return {-1, errno};
  }
}

IoResult deviceWrite(int fd, const void* buf, std::size_t len) noexcept {
  for (;;) {
    const ssize_t n = ::write(fd, buf, len);
    if (n >= 0) return {static_cast<long>(n), 0};
    if (errno != EINTR) return {-1, errno};
  }
}

// A POSIX read interrupted by a signal fails with EINTR (and is retried
// above); it never reports 0 bytes.
bool readAbortedByConsoleEvent(int, std::size_t) noexcept { return false; }

void ignoreBrokenPipeSignal() noexcept {
  static const bool ignored = std::signal(SIGPIPE, SIG_IGN) != SIG_ERR;
  (void)ignored;
}

bool severalProcessorsAvailable() noexcept {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (::sched_getaffinity(0, sizeof set, &set) != 0) return false;
  return CPU_COUNT(&set) > 1;
}

void spinPause() noexcept {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#elif defined(__aarch64__)
  asm volatile("yield");
#endif
}

}  // namespace tc::platform
