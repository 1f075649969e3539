// The code page of the run on POSIX: locale character set names to code page
// numbers, checked against the C library's own decoding of every byte
// sequence; numbers for the character sets without a code page; and code
// page numbers to the names that open iconv.
#include <gtest/gtest.h>

#include <iconv.h>

#include <bit>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "platform/Platform.h"
#include "platform/posix/Charsets.h"

namespace tc::platform {
namespace {

TEST(CodePageOfCharset, NamesAndNumbers) {
  struct Case {
    const char* charset;
    std::uint32_t codePage;
  };
  const Case cases[] = {
      // Spelt in the name.
      {"UTF-8", 65001},         {"utf-8", 65001},        {"ISO-8859-1", 28591},
      {"ISO-8859-15", 28605},   {"ISO-8859-16", 28606},  {"CP1252", 1252},
      {"CP1251", 1251},         {"cp1255", 1255},        {"CP037", 37},
      {"CP949", 949},           {"CP1125", 1125},
      // The same characters as the code page.
      {"ANSI_X3.4-1968", 20127}, {"IBM437", 437},        {"IBM850", 850},
      {"IBM866", 866},          {"ibm866", 866},         {"IBM037", 37},
      {"IBM500", 500},          {"IBM858", 858},         {"IBM874", 874},
      {"KOI8-R", 20866},        {"KOI8-U", 21866},       {"EUC-JP", 20932},
      {"GB18030", 54936},       {"GBK", 936},            {"BIG5", 950},
      {"EUC-KR", 51949},        {"WINDOWS-31J", 932},    {"JOHAB", 1361},
      // Part of the code page.
      {"TIS-620", 874},         {"IBM1004", 1252},       {"EBCDIC-US", 37},
      // No code page decodes as the C library does.
      {"GB2312", 0},            {"EUC-CN", 0},           {"SHIFT_JIS", 0},
      {"IBM1026", 0},           {"CP1026", 0},           {"IBM875", 0},
      {"CP875", 0},             {"IBM273", 0},           {"BIG5-HKSCS", 0},
      {"EUC-TW", 0},            {"KOI8-T", 0},           {"GEORGIAN-PS", 0},
      {"ARMSCII-8", 0},         {"TCVN5712-1", 0},
      // Not names of code pages.
      {"", 0},                  {"ISO-8859-", 0},        {"ISO-8859-17", 0},
      {"ISO-8859-1x", 0},       {"CP", 0},               {"CP0", 0},
      {"CP-5", 0},              {"CP1252x", 0},          {"CP99999999999", 0},
      {"CP65536", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(codePageOfCharset(c.charset), c.codePage) << '"' << c.charset << '"';
  }
}

std::optional<std::u32string> decodeWithIconv(iconv_t cd, const std::string& bytes) {
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  std::string in = bytes;
  char* ip = in.data();
  std::size_t il = in.size();
  char32_t out[16];
  char* op = reinterpret_cast<char*>(out);
  std::size_t ol = sizeof out;
  if (iconv(cd, &ip, &il, &op, &ol) == static_cast<std::size_t>(-1)) return std::nullopt;
  if (iconv(cd, nullptr, nullptr, &op, &ol) == static_cast<std::size_t>(-1)) return std::nullopt;
  return std::u32string(out, reinterpret_cast<char32_t*>(op));
}

std::string hex(const std::string& bytes) {
  std::string s;
  char b[4];
  for (unsigned char c : bytes) {
    std::snprintf(b, sizeof b, "%02X", c);
    s += b;
  }
  return s;
}

// Every character set above that has a code page decodes each of its byte
// sequences (of up to two bytes) as iconv does under the code page's own name
// (for the single-byte code pages a name whose table equals the built-in
// one). A row that fails names the first sequence that differs.
TEST(CodePageOfCharset, DecodesAsTheCodePageDoes) {
  const char* charsets[] = {
      "ANSI_X3.4-1968", "IBM891", "IBM037", "IBM437", "IBM500", "IBM850", "IBM852", "IBM855",
      "IBM857", "IBM858", "IBM860", "IBM861", "IBM862", "IBM863", "IBM864", "IBM865",
      "IBM866", "IBM869", "IBM870", "IBM874", "IBM1047", "IBM1004", "KOI8-R", "KOI8-U",
      "TIS-620", "EBCDIC-US", "GBK", "WINDOWS-31J", "JOHAB", "HP-THAI8", "KOI-8", "ISO-8859-5",
  };
  const char* kUtf32 = std::endian::native == std::endian::little ? "UTF-32LE" : "UTF-32BE";
  const iconv_t none = reinterpret_cast<iconv_t>(-1);
  for (const char* charset : charsets) {
    SCOPED_TRACE(charset);
    const std::uint32_t codePage = codePageOfCharset(charset);
    const iconv_t own = iconv_open(kUtf32, charset);
    const iconv_t other = iconv_open(kUtf32, charsetOfCodePage(codePage).c_str());
    if (own == none || other == none) {
      ADD_FAILURE() << "iconv knows neither " << charset << " nor code page " << codePage;
    } else {
      std::string differs;
      for (int b0 = 0; b0 < 256 && differs.empty(); ++b0) {
        const std::string one(1, static_cast<char>(b0));
        if (const auto mine = decodeWithIconv(own, one)) {
          if (decodeWithIconv(other, one) != mine) differs = one;
          continue;
        }
        for (int b1 = 0; b1 < 256 && differs.empty(); ++b1) {
          const std::string two = one + static_cast<char>(b1);
          const auto mine = decodeWithIconv(own, two);
          if (mine && decodeWithIconv(other, two) != mine) differs = two;
        }
      }
      EXPECT_EQ(hex(differs), "") << "code page " << codePage;
    }
    if (own != none) iconv_close(own);
    if (other != none) iconv_close(other);
  }
}

TEST(CodePageStandingFor, OwnNumbersForCharsetsWithoutCodePage) {
  EXPECT_EQ(codePageStandingFor("IBM866"), 866u);
  const std::uint32_t hkscs = codePageStandingFor("BIG5-HKSCS");
  const std::uint32_t georgian = codePageStandingFor("GEORGIAN-PS");
  EXPECT_GE(hkscs, kFirstOwnCharsetNumber);
  EXPECT_GE(georgian, kFirstOwnCharsetNumber);
  EXPECT_NE(hkscs, georgian);
  EXPECT_EQ(codePageStandingFor("big5-hkscs"), hkscs);
  EXPECT_EQ(charsetOfCodePage(hkscs), "BIG5-HKSCS");
  EXPECT_EQ(charsetOfCodePage(georgian), "GEORGIAN-PS");
}

TEST(CharsetOfCodePage, NamesGlibcKnows) {
  struct Case {
    std::uint32_t codePage;
    const char* charset;
  };
  const Case cases[] = {
      {65001, "UTF-8"},  {20127, "ANSI_X3.4-1968"}, {28591, "ISO-8859-1"}, {28605, "ISO-8859-15"},
      {20866, "KOI8-R"}, {21866, "KOI8-U"},         {20932, "EUC-JP"},     {932, "CP932"},
      {54936, "GB18030"}, {950, "BIG5"},            {51949, "EUC-KR"},     {858, "CP858"},
      {949, "CP949"},    {936, "CP936"},            {37, "CP037"},         {437, "IBM437"},
      {1252, "CP1252"},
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
