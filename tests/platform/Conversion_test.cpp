// The platform conversion functions over iconv: character sizes, lead bytes,
// the outcomes of a call and the convertible prefix reported on failure, and
// the character sets without a code page, opened under their own names.
#include <gtest/gtest.h>

#include <array>
#include <cerrno>

#include "platform/Platform.h"
#include "platform/posix/Charsets.h"

namespace tc::platform {
namespace {

// Opens converters by code page and checks the sizes, lead bytes and results they report. The
// helper starts error at -1, so the check for 0 proves that a successful open writes it. Each
// conversion returns an outcome with two counts: in these cases produced is nonzero only on
// success, and convertible tells how much leading input was good when the call failed.
std::unique_ptr<CodePageConverter> open(std::uint32_t codePage) {
  int error = -1;
  auto c = openCodePage(codePage, error);
  EXPECT_NE(c, nullptr) << codePage;
  EXPECT_EQ(error, 0);
  return c;
}

// The size is a maximum for the whole character set: 932 reports 2 although its ASCII characters
// take one byte, and 20932 reports 3.
TEST(OpenCodePage, MaxCharSizeFromTheCharacterSet) {
  const std::pair<std::uint32_t, std::uint32_t> cases[] = {
      {858, 1}, {20127, 1}, {28595, 1}, {932, 2}, {949, 2}, {950, 2}, {20932, 3}, {54936, 4},
  };
  for (auto [codePage, size] : cases) {
    EXPECT_EQ(open(codePage)->maxCharSize(), size) << codePage;
  }
}

// A character set without a code page is opened by the number that stands
// for it, and converts under its own name: the ideographic space of the two
// Chinese sets and the no-break space of the Georgian one.
TEST(OpenCodePage, CharsetsWithoutCodePageByTheirOwnName) {
  const struct {
    const char* charset;
    std::uint32_t maxCharSize;
    std::vector<std::uint8_t> space;
    char16_t unit;
  } cases[] = {
      {"BIG5-HKSCS", 2, {0xA1, 0x40}, u'\u3000'},
      {"EUC-TW", 4, {0xA1, 0xA1}, u'\u3000'},
      {"GEORGIAN-PS", 1, {0xA0}, u'\u00A0'},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.charset);
    auto converter = open(codePageStandingFor(c.charset));
    ASSERT_NE(converter, nullptr);
    EXPECT_EQ(converter->maxCharSize(), c.maxCharSize);
    std::array<char16_t, 4> units{};
    const ConversionResult r =
        converter->bytesToUtf16(c.space.data(), c.space.size(), units.data(), units.size());
    EXPECT_EQ(r.outcome, ConversionOutcome::Converted);
    EXPECT_EQ(r.produced, 1u);
    EXPECT_EQ(units[0], c.unit);
  }
  EXPECT_FALSE(iconvConverts("NO-SUCH-CHARSET"));
  EXPECT_FALSE(iconvConverts(""));
  EXPECT_TRUE(iconvConverts("GEORGIAN-PS"));
}

TEST(OpenCodePage, CodePagesIconvLacksFailWithItsError) {
  for (std::uint32_t codePage : {4242u, 0u, 99999u}) {
    // Starts at 0 so that EINVAL can only come from the failed open.
    int error = 0;
    EXPECT_EQ(openCodePage(codePage, error), nullptr) << codePage;
    EXPECT_EQ(error, EINVAL);
  }
}

// A lead byte is one that is incomplete alone but can begin a longer character. Bytes that are
// complete or invalid on their own must both answer false.
TEST(CodePageConverter, LeadBytes) {
  auto sjis = open(932);
  EXPECT_TRUE(sjis->isLeadByte(0x81));
  EXPECT_TRUE(sjis->isLeadByte(0xE0));
  EXPECT_FALSE(sjis->isLeadByte(0x41));
  EXPECT_FALSE(sjis->isLeadByte(0xA0));  // invalid, not incomplete
  EXPECT_FALSE(sjis->isLeadByte(0xB1));  // half-width katakana, complete alone
  EXPECT_FALSE(open(858)->isLeadByte(0x82));
}

TEST(CodePageConverter, OutcomesAndConvertiblePrefix) {
  auto sjis = open(932);
  std::array<char16_t, 8> units{};
  struct Case {
    const char* name;
    std::vector<std::uint8_t> in;
    std::size_t room;
    ConversionOutcome outcome;
    std::size_t produced, convertible;
  };
  // The last column counts input bytes, not output units. In OutputTooSmall, 0x41 and the pair
  // 0x82 0xA0 fill the two units of room, so 0x42 no longer fits and the prefix is 3 bytes. A lead
  // byte cut off at the end counts as Invalid, with the prefix ending before it.
  const Case cases[] = {
      {"Converted", {0x41, 0x82, 0xA0}, 8, ConversionOutcome::Converted, 2, 0},
      {"IncompleteAtEnd", {0x41, 0x42, 0x82}, 8, ConversionOutcome::Invalid, 0, 2},
      {"InvalidInside", {0x41, 0xA0, 0x42}, 8, ConversionOutcome::Invalid, 0, 1},
      {"InvalidFirst", {0xFD}, 8, ConversionOutcome::Invalid, 0, 0},
      {"OutputTooSmall", {0x41, 0x82, 0xA0, 0x42}, 2, ConversionOutcome::OutputTooSmall, 0, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The room passed is the row's own, not the size of the array, which lets a row force the
    // output to run out.
    const ConversionResult r = sjis->bytesToUtf16(c.in.data(), c.in.size(), units.data(), c.room);
    EXPECT_EQ(r.outcome, c.outcome);
    EXPECT_EQ(r.produced, c.produced);
    EXPECT_EQ(r.convertible, c.convertible);
  }
  const char16_t text[] = {u'A', u'\u3042', u'\u00E9'};
  std::array<std::uint8_t, 8> bytes{};
  // Only the first two units are passed: one byte for A and two for U+3042 make 3.
  ConversionResult r = sjis->utf16ToBytes(text, 2, bytes.data(), bytes.size());
  EXPECT_EQ(r.outcome, ConversionOutcome::Converted);
  EXPECT_EQ(r.produced, 3u);
  EXPECT_EQ(bytes[1], 0x82);
  r = sjis->utf16ToBytes(text, 3, bytes.data(), bytes.size());
  EXPECT_EQ(r.outcome, ConversionOutcome::Invalid);  // U+00E9 has no form in 932
  // In this direction the prefix is counted in UTF-16 units, so it is 2 although those units take
  // 3 bytes.
  EXPECT_EQ(r.convertible, 2u);
}

}  // namespace
}  // namespace tc::platform
