// Stack overflow of the main flow: a SIGSEGV handler on an alternate signal
// stack compares the fault address with the main flow's stack. A fault from
// just above the stack's low end down through the guard gap below it is an
// overflow; every other fault gets the default action back and recurs.
#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>

#include "platform/Platform.h"

namespace tc::platform {
namespace {

// The kernel keeps a gap of 256 pages (1 MiB with 4 KiB pages) below a stack
// that grows down; a frame that overruns the limit faults in it. A fault
// within a few pages above the low end counts too, since the low end that
// the thread library reports is rounded.
constexpr std::uintptr_t kGuardBelow = std::uintptr_t{1} << 20;
constexpr std::uintptr_t kSlackAbove = std::uintptr_t{64} << 10;

std::uintptr_t stackLow = 0;  // lowest address of the main flow's stack
const char* overflowReport = nullptr;
std::size_t overflowReportLen = 0;

// Large enough for the handler's few frames and for the write's stack buffer.
alignas(16) char altStack[64 * 1024];

void onFault(int sig, siginfo_t* info, void*) {
  const auto addr = reinterpret_cast<std::uintptr_t>(info->si_addr);
  if (stackLow != 0 && addr + kGuardBelow >= stackLow && addr < stackLow + kSlackAbove) {
    writeText(2, overflowReport, overflowReportLen);
    exitImmediately(2);
  }
  // Not an overflow: return with the default action, so that the faulting
  // instruction faults again and the process ends as it would without us.
  std::signal(sig, SIG_DFL);
}

}  // namespace

std::size_t mainStackLimit() noexcept {
  constexpr std::size_t kDefault = std::size_t{8} << 20;
  rlimit rl;
  if (getrlimit(RLIMIT_STACK, &rl) != 0 || rl.rlim_cur == RLIM_INFINITY) return kDefault;
  return static_cast<std::size_t>(rl.rlim_cur);
}

const char* stackLimitAdvice() noexcept {
  return "Use `ulimit -s <kilobytes>' in the shell that starts the program to raise the stack "
         "limit.";
}

bool catchStackOverflow(const char* report, std::size_t len) noexcept {
  pthread_attr_t attr;
  if (pthread_getattr_np(pthread_self(), &attr) != 0) return false;
  void* addr = nullptr;
  std::size_t size = 0;
  const int got = pthread_attr_getstack(&attr, &addr, &size);
  pthread_attr_destroy(&attr);
  if (got != 0) return false;
  stackLow = reinterpret_cast<std::uintptr_t>(addr);
  overflowReport = report;
  overflowReportLen = len;

  stack_t ss{};
  ss.ss_sp = altStack;
  ss.ss_size = sizeof altStack;
  if (sigaltstack(&ss, nullptr) != 0) return false;
  struct sigaction sa{};
  sa.sa_sigaction = onFault;
  sa.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&sa.sa_mask);
  return sigaction(SIGSEGV, &sa, nullptr) == 0;
}

}  // namespace tc::platform
