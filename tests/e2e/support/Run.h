// Running the real executable in a child process with chosen standard
// streams, environment and limits, and collecting its output and status.
// Every run has a deadline: a child still running then is killed.
#pragma once

#include <sys/resource.h>

#include <optional>
#include <string>
#include <vector>

namespace tc::e2e {

enum class Stdin { Bytes, Closed };
enum class Stdout { Pipe, ClosedPipe, DevFull, Closed };

struct RunOptions {
  std::string input{};                   // fed to standard input (Stdin::Bytes)
  Stdin in = Stdin::Bytes;
  Stdout out = Stdout::Pipe;
  std::vector<std::string> args{};       // argv, argv[0] first; empty: {"tempconv"}
  std::vector<std::string> env = {"LC_ALL=C.UTF-8"};
  std::optional<rlim_t> addressSpaceLimit{};  // RLIMIT_AS of the child
  bool nonBlocking = false;   // O_NONBLOCK on the child's ends of its stdin and stdout pipes
  int feedAfterMs = 0;        // nothing is written to the child's stdin before this pause
  int drainAfterMs = 0;       // nothing is read from the child's stdout before this pause
  int timeoutSeconds = 10;
};

struct RunResult {
  bool timedOut = false;
  bool exited = false;   // false when killed by a signal
  int status = -1;       // exit status, or the signal number when !exited
  std::string out;       // standard output (Stdout::Pipe only)
  std::string err;       // standard error
};

RunResult runExe(const RunOptions& options);

// True when the runs drive the Windows build under wine: the environment
// variable TEMPCONV_E2E_WINE_EXE names tempconv.exe, and TEMPCONV_E2E_WINE the
// wine loader (default /usr/lib/wine/wine64). The first argument of such a
// run's command line is the path of tempconv.exe, whatever args[0] says.
bool underWine();

// The program name that the reports of a run with default arguments begin
// with: "tempconv", or "tempconv.exe" under wine.
std::string defaultProgramName();

// Builds a message such as "status 1, stderr: ..." for failing assertions.
std::string describe(const RunResult& r);

}  // namespace tc::e2e
