// Standard input and output on pipes that their parent made non-blocking:
// the dialogue is the one of blocking pipes, byte for byte, whether the
// reader of standard output is slower than the program or the writer of
// standard input has written nothing yet.
#include <gtest/gtest.h>

#include <string>

#include "e2e/support/Run.h"

namespace tc::e2e {
namespace {

const std::string P = "Temp. in degrees F? ";
const std::string L = "in degrees C is: ";
const std::string BYE = P + "bye!\r\n";

std::string repeat(const std::string& s, int n) {
  std::string r;
  for (int i = 0; i < n; ++i) r += s;
  return r;
}

TEST(NonBlockingPipes, SameDialogueAsBlockingPipes) {
  if (underWine()) GTEST_SKIP() << "the descriptors of the Windows build never report EAGAIN";
  const struct {
    const char* name;
    RunOptions options;
    std::string out;
  } cases[] = {
      // 5,000 answers are about 220,000 bytes, far more than a pipe holds
      // while its reader waits.
      {"stdout: a reader slower than the program",
       {.input = repeat("212\n", 5000), .nonBlocking = true, .drainAfterMs = 300},
       repeat(P + L + "100.0\r\n", 5000) + BYE},
      {"stdin: the writer writes after a pause",
       {.input = "212\n", .nonBlocking = true, .feedAfterMs = 300},
       P + L + "100.0\r\n" + BYE},
  };
  for (const auto& c : cases) {
    const RunResult r = runExe(c.options);
    EXPECT_EQ(r.out.size(), c.out.size()) << c.name;
    EXPECT_TRUE(r.out == c.out) << c.name;
    EXPECT_EQ(r.err, "") << c.name;
    EXPECT_TRUE(r.exited && r.status == 0) << c.name << ": " << describe(r);
  }
}

}  // namespace
}  // namespace tc::e2e
