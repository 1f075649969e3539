// Console control events as signals: SIGINT and SIGQUIT are blocked in every
// thread and taken synchronously by one thread with sigwaitinfo, which then
// plays the part of the platform's console handler thread. SIGPIPE is ignored
// so that broken pipes surface as EPIPE from write.
#include <cerrno>
#include <csignal>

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

}  // namespace

void prepareProcessSignals() noexcept {
  const sigset_t set = consoleSignals();
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
  std::signal(SIGPIPE, SIG_IGN);
}

std::uint32_t awaitConsoleEvent() noexcept {
  const sigset_t set = consoleSignals();
  for (;;) {
    siginfo_t info;
    const int sig = sigwaitinfo(&set, &info);
    if (sig == SIGINT) return 0;
    if (sig == SIGQUIT) return 1;
    // EINTR (a stop and continue, for instance): wait again.
  }
}

}  // namespace tc::platform
