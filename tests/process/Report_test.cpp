// Report bytes: name, ": ", the text in the run's code page with what it
// cannot encode left out, and every line end as CR LF on descriptor 2.
#include <gtest/gtest.h>
#include <unistd.h>

#include "process/ProgramName.h"
#include "process/Report.h"
#include "process/support/Child.h"

namespace tc::process {
namespace {

TEST(Report, Bytes) {
  setProgramName("/bin/tempconv");
  std::u32string withSurrogate = U"a";
  withSurrogate += char32_t{0xD800};  // a lone surrogate: no code page encodes it
  withSurrogate += U"b";
  const struct {
    const char* name;
    std::u32string text;
    std::string bytes;
  } cases[] = {
      {"one line", U"interrupted", "tempconv: interrupted\n"},
      {"empty text", U"", "tempconv: \n"},
      {"line end inside the text", U"Out of memory\n", "tempconv: Out of memory\n\n"},
      {"unencodable skipped", withSurrogate, "tempconv: ab\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(reportBytes(c.text), c.bytes) << c.name;
}

TEST(Report, WrittenToDescriptorTwoWithCrLf) {
  const testing::ChildResult r = testing::runInChild([] {
    setProgramName("tempconv");
    writeReport(U"first\nsecond");
  });
  EXPECT_EQ(r.err, "tempconv: first\r\nsecond\r\n");
  EXPECT_EQ(r.status, testing::kBodyReturned);
}

TEST(Report, WriteFailureIgnored) {
  const testing::ChildResult r = testing::runInChild([] {
    setProgramName("tempconv");
    ::close(2);
    writeReport(U"nowhere to go");
  });
  EXPECT_EQ(r.err, "");
  EXPECT_TRUE(r.exited && r.status == testing::kBodyReturned);
}

}  // namespace
}  // namespace tc::process
