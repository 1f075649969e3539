// Console control events as signals: SIGINT and SIGQUIT are blocked in every
// thread, so they stay pending with the process until one is taken with
// sigtimedwait, without waiting. The thread that plays the platform's
// console handler thread waits for one to become pending on a signalfd,
// which reports pending signals without taking them. SIGPIPE is ignored so
// that broken pipes surface as EPIPE from write.
#include <atomic>
#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <poll.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include "platform/Platform.h"

namespace tc::platform {
namespace {

sigset_t consoleSignals() noexcept {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGQUIT);
  return set;
}

std::int32_t codeOf(int sig) noexcept {
  if (sig == SIGINT) return 0;
  if (sig == SIGQUIT) return 1;
  return -1;
}

// Readable while a console signal is pending; -1 when none could be made
// (no descriptor left), and the arrival wait then takes the signal itself.
int pendingSignals = -1;

// Without a signalfd: the code that the arrival wait has taken and
// takeConsoleEvent hands on next, or -1. Between the wait's taking of the
// signal and its storing of the code here, the event is with neither.
std::atomic<std::int32_t> takenByTheWait{-1};

}  // namespace

void prepareProcessSignals() noexcept {
  const sigset_t set = consoleSignals();
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
  if (pendingSignals < 0) {
    int fd = ::signalfd(-1, &set, SFD_CLOEXEC);
    if (fd >= 0 && fd <= 2) {
      // A standard descriptor that the process was started without stays
      // free: the streams must find it closed, not a signalfd.
      const int high = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
      ::close(fd);
      fd = high;
    }
    pendingSignals = fd;
  }
  std::signal(SIGPIPE, SIG_IGN);
}

void awaitConsoleEventArrival() noexcept {
  if (pendingSignals < 0) {
    // The event is taken here and kept for takeConsoleEvent; the caller
    // takes it next, before it waits again.
    const sigset_t set = consoleSignals();
    siginfo_t info;
    std::int32_t code = -1;
    while (code < 0) code = codeOf(sigwaitinfo(&set, &info));  // EINTR: wait again
    takenByTheWait.store(code);
    return;
  }
  pollfd p{pendingSignals, POLLIN, 0};
  while (::poll(&p, 1, -1) < 0 && errno == EINTR) {
  }
}

std::int32_t takeConsoleEvent() noexcept {
  if (const std::int32_t code = takenByTheWait.exchange(-1); code >= 0) return code;
  const sigset_t set = consoleSignals();
  const timespec now{0, 0};
  siginfo_t info;
  return codeOf(sigtimedwait(&set, &info, &now));  // EAGAIN: none is pending
}

}  // namespace tc::platform
