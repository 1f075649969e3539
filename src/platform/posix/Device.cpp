// POSIX descriptors and terminals: bytes pass unchanged (there is no text
// mode), a console is a terminal whose attributes can be read, its line input
// is the canonical mode (ICANON), and a broken pipe is reported as EPIPE once
// SIGPIPE is ignored. A descriptor that another process has made non-blocking
// behaves as a blocking one: a read or write that would block waits in poll
// until the descriptor is ready and is made again.
#include <cerrno>
#include <csignal>

#include <poll.h>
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

namespace {

// After EAGAIN or EWOULDBLOCK on a non-blocking descriptor: sleeps until fd
// is ready for `events`, or has hung up, failed or been closed, in which
// case the call that is made again reports how. Returns at once when poll
// itself fails, and the call's error then stands.
bool awaitReady(int fd, short events) noexcept {
  for (;;) {
    pollfd p{fd, events, 0};
    const int r = ::poll(&p, 1, -1);
    if (r > 0) return true;
    if (r < 0 && errno != EINTR) return false;
  }
}

bool wouldBlock(int e) noexcept { return e == EAGAIN || e == EWOULDBLOCK; }

}  // namespace

IoResult deviceRead(int fd, void* buf, std::size_t len) noexcept {
  for (;;) {
    const ssize_t n = ::read(fd, buf, len);
    if (n >= 0) return {static_cast<long>(n), 0};
    const int e = errno;
    if (e == EINTR) continue;
    if (wouldBlock(e) && awaitReady(fd, POLLIN)) continue;
    return {-1, e};
  }
}

IoResult deviceWrite(int fd, const void* buf, std::size_t len) noexcept {
  for (;;) {
    const ssize_t n = ::write(fd, buf, len);
    if (n >= 0) return {static_cast<long>(n), 0};
    const int e = errno;
    if (e == EINTR) continue;
    if (wouldBlock(e) && awaitReady(fd, POLLOUT)) continue;
    return {-1, e};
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
