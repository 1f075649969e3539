// The program name: the directory part goes, the first byte is never cut.
#include <gtest/gtest.h>

#include "process/ProgramName.h"

namespace tc::process {
namespace {

TEST(ProgramName, WithoutDirectory) {
  const struct {
    const char* argument;
    const char* name;
  } cases[] = {
      {"C:\\tools\\app.exe", "app.exe"},
      {"app", "app"},
      {"..\\bin/app.exe", "app.exe"},
      {"/usr/local/bin/tempconv", "tempconv"},
      {"./tempconv", "tempconv"},
      {"bin/", ""},               // ends with a separator: empty name
      {"\\app.exe", "\\app.exe"},  // a separator in the first place stays
      {"/app", "/app"},
      {"//app", "app"},
      {"/", "/"},
      {"", ""},
      {"a/b\\c", "c"},            // the last separator of either kind
  };
  for (const auto& c : cases) EXPECT_EQ(withoutDirectory(c.argument), c.name) << c.argument;
}

}  // namespace
}  // namespace tc::process
