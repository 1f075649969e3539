// How the process ends when its streams fail or memory runs out: the status
// and the exact report on standard error.
#include <gtest/gtest.h>

#include <string>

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

}  // namespace
}  // namespace tc::e2e
