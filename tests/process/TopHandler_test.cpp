// The top-level failure handler in a child process each: the exit status of
// every failure class and the exact bytes on standard error.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>

#include "platform/Platform.h"
#include "process/failure/AsyncException.h"
#include "process/failure/IOException.h"
#include "process/ProgramName.h"
#include "process/TopHandler.h"
#include "process/support/Child.h"
#include "streams/handle/Handle.h"
#include "streams/handle/StdHandles.h"

namespace tc::process {
namespace {

// The location, description and file name are fixed, so every report built here starts with
// "<stdout>: hPutChar:", even for the stderr Handle or none. Only the Handle, the type and the
// error number can change the outcome.
IOException writeFailure(const streams::HandleRef& h, IOErrorType type, int e) {
  return IOException(streams::streamRef(h), type, U"hPutChar", U"description", e, U"<stdout>");
}

// The limit is read at run time in the parent. The forked child inherits its resource limits, so
// both sides can expect the same number.
std::string stackReport() {
  return "tempconv: Stack space overflow: current size " + std::to_string(platform::mainStackLimit()) +
         " bytes.\r\n";
}

TEST(TopHandler, StatusAndReportOfEachClass) {
  const struct {
    const char* name;
    // A factory, so that the exception is made in the child, after the program name is set.
    std::function<std::exception_ptr()> failure;
    int status;
    std::string err;  // exact, or for stack overflow the first line
  } cases[] = {
      {"stack overflow", [] { return std::make_exception_ptr(StackOverflow()); }, 2, stackReport()},
      {"interrupt", [] { return std::make_exception_ptr(UserInterrupt()); }, 252, ""},
      {"broken pipe on stdout: silent",
       [] {
         // Silence with status 0 takes all three: the stdout Handle, ResourceVanished and EPIPE.
         // The next three cases each change the Handle or the error number and get status 1 with a
         // report.
         return std::make_exception_ptr(
             writeFailure(streams::stdoutHandle(), IOErrorType::ResourceVanished, EPIPE));
       },
       0, ""},
      {"broken pipe on another Handle",
       [] {
         return std::make_exception_ptr(
             writeFailure(streams::stderrHandle(), IOErrorType::ResourceVanished, EPIPE));
       },
       1, "tempconv: <stdout>: hPutChar: resource vanished (description)\r\n"},
      {"broken pipe without a Handle",
       [] { return std::make_exception_ptr(writeFailure(nullptr, IOErrorType::ResourceVanished, EPIPE)); },
       1, "tempconv: <stdout>: hPutChar: resource vanished (description)\r\n"},
      {"vanished resource of another error number on stdout",
       [] {
         return std::make_exception_ptr(
             writeFailure(streams::stdoutHandle(), IOErrorType::ResourceVanished, ECONNRESET));
       },
       1, "tempconv: <stdout>: hPutChar: resource vanished (description)\r\n"},
      {"full device on stdout",
       [] {
         return std::make_exception_ptr(
             writeFailure(streams::stdoutHandle(), IOErrorType::ResourceExhausted, ENOSPC));
       },
       1, "tempconv: <stdout>: hPutChar: resource exhausted (description)\r\n"},
      {"user error", [] { return std::make_exception_ptr(userError(U"x")); }, 1,
       "tempconv: user error (x)\r\n"},
      {"other failure: its own text",
       [] { return std::make_exception_ptr(std::runtime_error("two\nlines")); }, 1,
       "tempconv: two\r\nlines\r\n"},
      {"failure of no known type", [] { return std::make_exception_ptr(42); }, 1,
       "tempconv: unknown exception\r\n"},
  };
  for (const auto& c : cases) {
    // topHandler has to end the process itself. If it returned, the child would exit with
    // kBodyReturned (99), which no case expects.
    const testing::ChildResult r = testing::runInChild([&] {
      setProgramName("tempconv");
      topHandler(c.failure());
    });
    // Only the stack overflow case has status 2. The wording of its second line is left open, so
    // the first line is compared exactly and the line feeds are counted.
    if (c.status == 2) {
      EXPECT_EQ(r.err.substr(0, c.err.size()), c.err) << c.name;
      EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 2) << c.name << ": " << r.err;
    } else {
      EXPECT_EQ(r.err, c.err) << c.name;
    }
    // status also holds a signal number, so exited must be checked too: a child killed by signal 2
    // would otherwise pass for exit status 2.
    EXPECT_TRUE(r.exited && r.status == c.status) << c.name << ": status " << r.status;
  }
}

}  // namespace
}  // namespace tc::process
