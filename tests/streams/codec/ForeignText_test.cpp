// Conversions of texts exchanged with the C runtime: whatever cannot be
// converted is dropped, also a cut-off sequence at the end, and they never
// fail, not even when the codec cannot be made.
#include <memory>

#include <gtest/gtest.h>

#include "process/failure/IOException.h"
#include "streams/codec/ForeignConversion.h"
#include "streams/codec/ForeignText.h"
#include "streams/codec/TextEncoding.h"

namespace tc::streams {
namespace {

constexpr auto Ignore = CodingFailureMode::IgnoreCodingFailure;

TEST(ForeignText, DecodingDropsWhatDoesNotDecode) {
  struct Case {
    const char* name;
    std::uint32_t codePage;
    std::string bytes;
    std::u32string text;
  };
  const Case cases[] = {
      {"Utf8", 65001, "Ab\xC3\xA9", U"Ab\u00E9"},
      {"Utf8BadBytesDropped", 65001, "a\xFF\x80z", U"az"},
      {"Utf8CutOffAtEnd", 65001, "ok\xE2\x82", U"ok"},
      {"Utf8F8AtEnd", 65001, "ok\xF8", U"ok"},
      {"Cp1252", 1252, "\x80\x81x", U"\u20ACx"},
      {"Cp932LeadByteAtEnd", 932, "a\x82\xA0\x82", U"a\u3042"},
      {"Utf16leOddByte", 1200, std::string("a\0b", 3), U"a"},
      {"Long", 65001, std::string(5000, 'x') + "\xFF" + std::string(5000, 'y'),
       std::u32string(5000, U'x') + std::u32string(5000, U'y')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(decodeSkipping(*mkCodePageEncoding(Ignore, c.codePage), c.bytes) == c.text);
  }
}

TEST(ForeignText, EncodingDropsWhatHasNoForm) {
  EXPECT_EQ(encodeSkipping(*mkCodePageEncoding(Ignore, 437), U"\u00C7\u20ACa"), "\x80" "a");
  EXPECT_EQ(encodeSkipping(*mkCodePageEncoding(Ignore, 65001), U"x\u00E9"), "x\xC3\xA9");
  std::u32string withSurrogate = U"a";
  withSurrogate.push_back(static_cast<char32_t>(0xDC00));
  withSurrogate += U"b";
  EXPECT_EQ(encodeSkipping(*mkCodePageEncoding(Ignore, 65001), withSurrogate), "ab");
}

TEST(ForeignText, AnUnmakeableCodecPassesAsciiOnly) {
  const auto e = mkCodePageEncoding(Ignore, 4242);
  EXPECT_EQ(decodeSkipping(*e, "err\xC3\xA9"), U"err");
  EXPECT_EQ(encodeSkipping(*e, U"err\u00E9"), "err");
}

// The one recursion left: when the run's own code page cannot be made, the
// failure's text (errnoFailure) is decoded with that same code page, whose
// making fails again. The inner attempt must pass ASCII instead of recursing.
TEST(ForeignText, ACodecWhoseFailureTextNeedsItselfDoesNotRecurse) {
  auto encoding = std::make_shared<TextEncoding>();
  int attempts = 0;
  encoding->mkTextDecoder = [&]() -> std::unique_ptr<TextDecoder> {
    ++attempts;
    process::ioError(process::userError(decodeSkipping(*encoding, "cannot make\xC3\xA9")));
  };
  EXPECT_EQ(decodeSkipping(*encoding, "ok\xC3\xA9"), U"ok");
  EXPECT_EQ(attempts, 1);
}

TEST(ForeignText, RunsForeignEncodingRoundTripsAscii) {
  EXPECT_EQ(decodeForeign("No such file or directory"), U"No such file or directory");
  EXPECT_EQ(encodeForeign(U"tempconv: bye"), "tempconv: bye");
}

}  // namespace
}  // namespace tc::streams
