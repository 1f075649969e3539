// The code page of the run on POSIX: locale character set names to code page
// numbers and code page numbers to the names that open iconv.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>

#include "platform/Platform.h"
#include "platform/posix/Charsets.h"

namespace tc::platform {
namespace {

// Pins the two mappings between character set names and code page numbers, and the single read of
// the console's code page. The mappings are not exact inverses: SHIFT_JIS gives 932, but 932 gives
// CP932. The last test changes the environment and the locale of the whole process, and ends by
// setting the character type locale to C.
TEST(CodePageOfCharset, NamesAndNumbers) {
  struct Case {
    const char* charset;
    std::uint32_t codePage;
  };
  // ISO-8859 parts map to 28590 plus the part number, so part 15 gives 28605. The digits after CP
  // are decimal even with a leading zero: CP037 is 37, not octal 31. Trailing letters, a sign,
  // zero or a number too large for 32 bits reject the whole name.
  const Case cases[] = {
      {"UTF-8", 65001},         {"utf-8", 65001},        {"ANSI_X3.4-1968", 20127},
      {"ISO-8859-1", 28591},    {"ISO-8859-15", 28605},  {"ISO-8859-16", 28606},
      {"CP1252", 1252},         {"CP1251", 1251},        {"cp1255", 1255},
      {"CP037", 37},            {"IBM437", 437},         {"KOI8-R", 20866},
      {"EUC-JP", 20932},        {"SHIFT_JIS", 932},      {"GB18030", 54936},
      {"BIG5", 950},            {"EUC-KR", 51949},
      // Names with no code page number fall back to UTF-8.
      {"", 65001},              {"KOI8-U", 65001},       {"ISO-8859-", 65001},
      {"ISO-8859-17", 65001},   {"ISO-8859-1x", 65001},  {"CP", 65001},
      {"CP0", 65001},           {"CP-5", 65001},         {"CP1252x", 65001},
      {"CP99999999999", 65001}, {"TIS-620", 65001},      {"EUC-TW", 65001},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(codePageOfCharset(c.charset), c.codePage) << '"' << c.charset << '"';
  }
}

TEST(CharsetOfCodePage, NamesGlibcKnows) {
  struct Case {
    std::uint32_t codePage;
    const char* charset;
  };
  // Small numbers are padded to three digits, so 37 becomes CP037.
  const Case cases[] = {
      {65001, "UTF-8"},  {20127, "ANSI_X3.4-1968"}, {28591, "ISO-8859-1"}, {28605, "ISO-8859-15"},
      {20866, "KOI8-R"}, {20932, "EUC-JP"},         {932, "CP932"},        {54936, "GB18030"},
      {950, "BIG5"},     {51949, "EUC-KR"},         {858, "CP858"},        {949, "CP949"},
      {37, "CP037"},     {437, "IBM437"},           {1252, "CP1252"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(charsetOfCodePage(c.codePage), c.charset) << c.codePage;
  }
}

TEST(ConsoleCodePage, ReadOnceAndKeptWhenTheLocaleChanges) {
  // This call fixes the value if nothing in the process has asked for it before; the locale set
  // below is chosen to imply a different one.
  const std::uint32_t first = consoleCodePage();
  ::setenv("LC_ALL", first == 65001 ? "C" : "C.UTF-8", 1);
  // The empty name makes setlocale read the environment, so LC_ALL has to be set before this call.
  std::setlocale(LC_CTYPE, "");
  EXPECT_EQ(consoleCodePage(), first);
  ::unsetenv("LC_ALL");
  std::setlocale(LC_CTYPE, "C");
}

}  // namespace
}  // namespace tc::platform
