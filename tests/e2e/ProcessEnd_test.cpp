// How the process ends when its streams fail or memory runs out, or when an
// interrupt comes just before the end of input: the status and the exact
// report on standard error.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <map>
#include <string>
#include <thread>

#include "e2e/support/Run.h"

namespace tc::e2e {
namespace {

const std::string P = "Temp. in degrees F? ";

struct EndCase {
  const char* name;
  RunOptions options;
  std::string out;
  std::string err;
  int status;
};

TEST(ProcessEnd, FailingStreams) {
  const std::string name = defaultProgramName();
  const EndCase cases[] = {
      {"stdout a pipe whose reader has gone: silent", {.input = "212\n", .out = Stdout::ClosedPipe},
       "", "", 0},
      {"stdout full", {.input = "212\n", .out = Stdout::DevFull}, "",
       name + ": <stdout>: hPutChar: resource exhausted (No space left on device)\r\n", 1},
      {"stdout closed", {.input = "212\n", .out = Stdout::Closed}, "",
       name + ": <stdout>: hPutChar: invalid argument (Bad file descriptor)\r\n", 1},
      {"stdin closed: a failed read ends the dialogue", {.in = Stdin::Closed}, P + "bye!\r\n", "",
       0},
  };
  for (const EndCase& c : cases) {
    const RunResult r = runExe(c.options);
    EXPECT_EQ(r.out, c.out) << c.name;
    EXPECT_EQ(r.err, c.err) << c.name;
    EXPECT_TRUE(r.exited && r.status == c.status) << c.name << ": " << describe(r);
  }
}

TEST(ProcessEnd, ReportNamesTheProgramAsStarted) {
  if (underWine()) GTEST_SKIP() << "wine starts the program under the path of tempconv.exe";
  const EndCase cases[] = {
      {"directory part removed", {.out = Stdout::DevFull, .args = {"/opt/bin/f2c"}}, "",
       "f2c: <stdout>: hPutChar: resource exhausted (No space left on device)\r\n", 1},
      {"name ending in a separator is empty", {.out = Stdout::DevFull, .args = {"bin/"}}, "",
       ": <stdout>: hPutChar: resource exhausted (No space left on device)\r\n", 1},
  };
  for (const EndCase& c : cases) {
    const RunResult r = runExe(c.options);
    EXPECT_EQ(r.err, c.err) << c.name;
    EXPECT_TRUE(r.exited && r.status == c.status) << c.name << ": " << describe(r);
  }
}

// Under wine the first argument of the command line is the path of
// tempconv.exe as wine was given it; the report shows it without the folder.
TEST(ProcessEnd, ReportNamesTheProgramFromItsCommandLine) {
  if (!underWine()) GTEST_SKIP() << "for the Windows build";
  const RunResult r = runExe({.out = Stdout::DevFull, .args = {"ignored-by-wine"}});
  EXPECT_EQ(r.err, "tempconv.exe: <stdout>: hPutChar: resource exhausted (No space left on device)\r\n");
  EXPECT_TRUE(r.exited && r.status == 1) << describe(r);
}

TEST(ProcessEnd, OutOfMemory) {
  if (underWine()) GTEST_SKIP() << "wine cannot start under a small address-space limit";
#ifdef TEMPCONV_SANITIZED
  GTEST_SKIP() << "the sanitizers reserve more address space than the limit allows";
#endif
  // A reply far larger than the address space allowed; the program runs out
  // while it collects the line, long before it has read all of it.
  const RunResult r = runExe({.input = std::string(std::size_t{256} << 20, '1'),
                              .addressSpaceLimit = rlim_t{256} << 20,
                              .timeoutSeconds = 30});
  EXPECT_EQ(r.out, P);
  EXPECT_EQ(r.err, defaultProgramName() + ": Out of memory\r\n\r\n");
  EXPECT_TRUE(r.exited && r.status == 251) << describe(r);
}

// Ctrl+C or Ctrl+\ at the first prompt, followed at once by the end of
// input: the interrupt was sent first, so every run ends with 252 and
// nothing on standard error, whichever the program notices first. At most
// "bye!", or a part of it, follows the prompt: the dialogue may have begun to
// end before it takes the interrupt. The program shares one processor with a
// busy thread, which leaves it little time between the two: that makes an
// end that outruns the interrupt likely.

// The last processor that this process may run on, or -1.
int lastProcessor() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (::sched_getaffinity(0, sizeof set, &set) != 0) return -1;
  for (int cpu = CPU_SETSIZE - 1; cpu >= 0; --cpu) {
    if (CPU_ISSET(cpu, &set)) return cpu;
  }
  return -1;
}

void pinTo(int cpu) {
  if (cpu < 0) return;
  cpu_set_t set;
  CPU_ZERO(&set);
  CPU_SET(cpu, &set);
  ::sched_setaffinity(0, sizeof set, &set);
}

struct EndOfRun {
  bool exited = false;
  int status = -1;
  std::string out, err;  // out: what followed the prompt
};

// One run: the signal at the first prompt, then standard input closed.
EndOfRun interruptThenEnd(int sig, int cpu) {
  int in[2], out[2], err[2];
  EndOfRun r;
  if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) {
    return r;
  }
  const pid_t pid = ::fork();
  if (pid == 0) {
    pinTo(cpu);
    ::dup2(in[0], 0);
    ::dup2(out[1], 1);
    ::dup2(err[1], 2);
    char name[] = "tempconv";
    char locale[] = "LC_ALL=C.UTF-8";
    char* argv[] = {name, nullptr};
    char* envp[] = {locale, nullptr};
    ::execve(TEMPCONV_EXE, argv, envp);
    ::_exit(127);
  }
  ::close(in[0]);
  ::close(out[1]);
  ::close(err[1]);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  std::string screen;
  bool prompted = false, signalled = false;
  int fds[2] = {out[0], err[0]};
  while (fds[0] >= 0 || fds[1] >= 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      ::kill(pid, SIGKILL);
      break;
    }
    pollfd p[2] = {{fds[0], POLLIN, 0}, {fds[1], POLLIN, 0}};
    if (::poll(p, 2, static_cast<int>(left.count())) <= 0) continue;
    for (int k = 0; k < 2; ++k) {
      if (fds[k] < 0 || p[k].revents == 0) continue;
      char buf[256];
      const ssize_t n = ::read(fds[k], buf, sizeof buf);
      if (n <= 0) {
        ::close(fds[k]);
        fds[k] = -1;
        continue;
      }
      (k == 0 ? screen : r.err).append(buf, static_cast<std::size_t>(n));
    }
    if (!prompted && screen == P) {
      prompted = true;
      ::kill(pid, sig);
      ::close(in[1]);  // once kill has returned
      signalled = true;
    }
  }
  if (!signalled) ::close(in[1]);
  int ws = 0;
  ::waitpid(pid, &ws, 0);
  r.exited = WIFEXITED(ws);
  r.status = r.exited ? WEXITSTATUS(ws) : WTERMSIG(ws);
  r.out = screen.rfind(P, 0) == 0 ? screen.substr(P.size()) : "(no prompt) " + screen;
  return r;
}

// Runs per signal: the race needs many to show; a sanitized program starts
// so slowly beside the busy thread that a few must do there.
#ifdef TEMPCONV_SANITIZED
constexpr int kInterruptRuns = 15;
#else
constexpr int kInterruptRuns = 150;
#endif

TEST(InterruptAtEnd, TakenBeforeTheOrderlyEnd) {
  if (underWine()) GTEST_SKIP() << "wine delivers no console control event for a signal";
  const int cpu = lastProcessor();
  std::atomic<bool> stop{false};
  std::thread busy([&] {
    pinTo(cpu);
    while (!stop.load(std::memory_order_relaxed)) {
    }
  });
  for (const auto& [name, sig] : {std::pair{"Ctrl+C", SIGINT}, std::pair{"Ctrl+\\", SIGQUIT}}) {
    std::map<std::string, int> endings;  // "status: what followed the prompt" by count
    for (int run = 0; run < kInterruptRuns; ++run) {
      const EndOfRun r = interruptThenEnd(sig, cpu);
      const bool ok = r.exited && r.status == 252 && r.err.empty() &&
                      std::string("bye!\r\n").rfind(r.out, 0) == 0;
      if (!ok) ++endings[std::to_string(r.status) + ": \"" + r.out + "\" \"" + r.err + "\""];
    }
    for (const auto& [ending, count] : endings) {
      ADD_FAILURE() << name << ": " << count << " of " << kInterruptRuns << " runs ended with "
                    << ending;
    }
  }
  stop = true;
  busy.join();
}

}  // namespace
}  // namespace tc::e2e
