// fork/exec with pipes for the three streams; the parent feeds standard input
// and drains standard output and standard error with poll until both close,
// then reaps the child, all within the deadline.
#include "e2e/support/Run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

namespace tc::e2e {
namespace {

// runExe creates the pipes, forks, and gives the child's ends to childExec, which arranges
// descriptors, signals, limits and arguments before replacing itself with the program. The parent
// then works through one poll loop, in which a descriptor set to -1 means that the stream is
// finished or unused. The exit is collected after the loop into a RunResult, which describe turns
// into text. A non-empty TEMPCONV_E2E_WINE_EXE switches the launch to the wine loader.
std::string wineLoader() {
  const char* loader = std::getenv("TEMPCONV_E2E_WINE");
  return loader != nullptr && *loader != '\0' ? loader : "/usr/lib/wine/wine64";
}

[[noreturn]] void childExec(const RunOptions& o, int inFd, int outFd, int errFd) {
  if (o.in == Stdin::Closed) {
    ::close(0);
  } else {
    ::dup2(inFd, 0);
  }
  // ClosedPipe shares the Pipe branch because runExe has closed the read end before the fork, so
  // writes to descriptor 1 fail with EPIPE.
  switch (o.out) {
    case Stdout::Pipe:
    case Stdout::ClosedPipe: ::dup2(outFd, 1); break;
    case Stdout::DevFull: {
      const int full = ::open("/dev/full", O_WRONLY);
      ::dup2(full, 1);
      break;
    }
    case Stdout::Closed: ::close(1); break;
  }
  ::dup2(errFd, 2);
  // The child inherits the write end of its own input pipe; left open, it would keep end of input
  // from ever arriving. SIGPIPE is reset next because an ignored signal stays ignored across
  // execve.
  for (int fd = 3; fd < 1024; ++fd) ::close(fd);
  ::signal(SIGPIPE, SIG_DFL);
  if (o.addressSpaceLimit) {
    const rlimit rl{*o.addressSpaceLimit, *o.addressSpaceLimit};
    ::setrlimit(RLIMIT_AS, &rl);
  }
  std::vector<std::string> args = o.args.empty() ? std::vector<std::string>{"tempconv"} : o.args;
  std::vector<std::string> env = o.env;
  std::string program = TEMPCONV_EXE;
  if (underWine()) {
    // wine <tempconv.exe> <args after the first>, with the wine prefix and
    // settings of the test's own environment.
    program = wineLoader();
    // Args {"ignored-by-wine"} become {loader, path of tempconv.exe}: the first entry is
    // overwritten, then the loader goes in front.
    args[0] = std::getenv("TEMPCONV_E2E_WINE_EXE");
    args.insert(args.begin(), program);
    for (const char* name : {"WINEPREFIX", "WINEDEBUG", "WINEDLLOVERRIDES", "HOME"}) {
      if (const char* value = std::getenv(name)) env.push_back(std::string(name) + "=" + value);
    }
  }
  // These arrays point into args and env, so neither vector may change from here until execve.
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  ::execve(program.c_str(), argv.data(), envp.data());
  ::_exit(127);
}

void setNonBlocking(int fd) { ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK); }

}  // namespace

RunResult runExe(const RunOptions& o) {
  int in[2], out[2], err[2];
  if (::pipe(in) != 0 || ::pipe(out) != 0 || ::pipe(err) != 0) return {};
  ::signal(SIGPIPE, SIG_IGN);  // the child may stop reading its input early
  if (o.out == Stdout::ClosedPipe) {
    ::close(out[0]);  // the reader is gone before the first write
    out[0] = -1;
  }
  if (o.nonBlocking) {
    // As a parent that shares its pipes may leave them: the flag belongs to
    // the child's ends, which the parent's own ends do not share.
    setNonBlocking(in[0]);
    setNonBlocking(out[1]);
  }
  const pid_t pid = ::fork();
  if (pid == 0) childExec(o, in[0], out[1], err[1]);
  ::close(in[0]);
  ::close(out[1]);
  ::close(err[1]);
  if (o.out != Stdout::Pipe && out[0] >= 0) {
    ::close(out[0]);
    out[0] = -1;
  }
  int inFd = in[1];
  if (o.in == Stdin::Closed || o.input.empty()) {
    ::close(inFd);
    inFd = -1;
  } else {
    setNonBlocking(inFd);
  }

  RunResult r;
  std::size_t fed = 0;
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  const auto deadline = start + std::chrono::seconds(o.timeoutSeconds);
  const auto feedFrom = start + std::chrono::milliseconds(o.feedAfterMs);
  const auto drainFrom = start + std::chrono::milliseconds(o.drainAfterMs);
  int outFd = out[0], errFd = err[0];
  while (outFd >= 0 || errFd >= 0) {
    const auto now = Clock::now();
    auto wakeAt = deadline;
    if (now < feedFrom && inFd >= 0) wakeAt = std::min(wakeAt, feedFrom);
    if (now < drainFrom && outFd >= 0) wakeAt = std::min(wakeAt, drainFrom);
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now);
    if (left.count() <= 0) {
      r.timedOut = true;
      break;
    }
    const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(wakeAt - now) +
                      std::chrono::milliseconds(1);
    // A stream whose pause has not ended yet is left out of this round.
    pollfd fds[3] = {{now < drainFrom ? -1 : outFd, POLLIN, 0},
                     {errFd, POLLIN, 0},
                     {now < feedFrom ? -1 : inFd, POLLOUT, 0}};
    if (::poll(fds, 3, static_cast<int>(wait.count())) < 0 && errno != EINTR) break;
    char buf[65536];
    for (int k = 0; k < 2; ++k) {
      int& fd = k == 0 ? outFd : errFd;
      if (fds[k].fd < 0 || fds[k].revents == 0) continue;
      const ssize_t n = ::read(fd, buf, sizeof buf);
      if (n > 0) {
        (k == 0 ? r.out : r.err).append(buf, static_cast<std::size_t>(n));
      } else if (n == 0 || errno != EAGAIN) {
        ::close(fd);
        fd = -1;
      }
    }
    if (fds[2].fd >= 0 && fds[2].revents != 0) {
      const ssize_t n = ::write(inFd, o.input.data() + fed, o.input.size() - fed);
      if (n > 0) fed += static_cast<std::size_t>(n);
      if ((n < 0 && errno != EAGAIN) || fed == o.input.size()) {
        ::close(inFd);
        inFd = -1;
      }
    }
  }
  if (r.timedOut) ::kill(pid, SIGKILL);
  if (inFd >= 0) ::close(inFd);
  if (outFd >= 0) ::close(outFd);
  if (errFd >= 0) ::close(errFd);
  int wstatus = 0;
  ::waitpid(pid, &wstatus, 0);
  r.exited = WIFEXITED(wstatus);
  r.status = r.exited ? WEXITSTATUS(wstatus) : WTERMSIG(wstatus);
  return r;
}

bool underWine() {
  const char* exe = std::getenv("TEMPCONV_E2E_WINE_EXE");
  return exe != nullptr && *exe != '\0';
}

std::string defaultProgramName() { return underWine() ? "tempconv.exe" : "tempconv"; }

// A run killed at the deadline with nothing on stderr reads: timed out; signal 9, stderr: "".
std::string describe(const RunResult& r) {
  std::string s = r.timedOut ? "timed out; " : "";
  s += (r.exited ? "status " : "signal ") + std::to_string(r.status);
  s += ", stderr: \"" + r.err + "\"";
  return s;
}

}  // namespace tc::e2e
