// UTF-8 steps: exactly the well-formed forms decode, a cut-off sequence waits
// while it can still become valid, encoding never writes part of a code point.
#include <gtest/gtest.h>

#include "streams/codec/TextEncoding.h"
#include "streams/support/CodecSteps.h"

namespace tc::streams {
namespace {

using testing::Bytes;
using testing::cps;
using testing::decodeStep;
using testing::encodeStep;
using testing::IS;
using testing::IU;
using testing::OU;

// Feeds single UTF-8 steps from two tables, one for each direction, and then sends a long text
// through both directions in small pieces. A row gives the input and the output room, and the step
// must match it in stop reason, output and input left over. The decoding rows separate bytes that
// can never become valid, which are refused, from those that may only lack their end, which wait.
// The round trip relies on the same waiting and whole-character writing to join its pieces.
struct DecodeCase {
  const char* name;
  Bytes in;
  std::size_t room;
  CodingProgress why;
  std::u32string out;
  std::size_t left;
};

// E2 82 AC gives (0x2 << 12) + (0x02 << 6) + 0x2C = 0x20AC. E0 9F BF would give 0x7FF, which has a
// two-byte form, so it is refused, and already at its second byte. A lone continuation byte is
// refused at once, but F8 or FF alone waits and is refused only when a second byte is present.
// When the last input exactly fills the room, as with two letters in a room of 2, the step reports
// OU, not IU.
const DecodeCase kDecodeCases[] = {
    // Valid forms, at the bounds of each length.
    {"Ascii", {0x41, 0x00, 0x7F}, 64, IU, cps({0x41, 0x00, 0x7F}), 0},
    {"TwoBytesLowest", {0xC2, 0x80}, 64, IU, U"\u0080", 0},
    {"TwoBytesHighest", {0xDF, 0xBF}, 64, IU, U"\u07FF", 0},
    {"ThreeBytesE0Lowest", {0xE0, 0xA0, 0x80}, 64, IU, U"\u0800", 0},
    {"EuroSign", {0xE2, 0x82, 0xAC}, 64, IU, U"\u20AC", 0},
    {"BelowSurrogates", {0xED, 0x9F, 0xBF}, 64, IU, U"\uD7FF", 0},
    {"AboveSurrogates", {0xEE, 0x80, 0x80}, 64, IU, U"\uE000", 0},
    {"ByteOrderMarkIsACharacter", {0xEF, 0xBB, 0xBF, 0x41}, 64, IU, U"\uFEFFA", 0},
    {"FourBytesLowest", {0xF0, 0x90, 0x80, 0x80}, 64, IU, U"\U00010000", 0},
    {"FourBytesHighest", {0xF4, 0x8F, 0xBF, 0xBF}, 64, IU, U"\U0010FFFF", 0},
    // Invalid at the first byte; what came before is delivered.
    {"LoneContinuation", {0x41, 0x80}, 64, IS, U"A", 1},
    {"OverlongC0", {0xC0, 0x80}, 64, IS, U"", 2},
    {"OverlongC1", {0xC1, 0xBF}, 64, IS, U"", 2},
    {"OverlongE0", {0xE0, 0x9F, 0xBF}, 64, IS, U"", 3},
    {"SurrogateED", {0xED, 0xA0, 0x80}, 64, IS, U"", 3},
    {"OverlongF0", {0xF0, 0x8F, 0xBF, 0xBF}, 64, IS, U"", 4},
    {"AboveMaxF4", {0xF4, 0x90, 0x80, 0x80}, 64, IS, U"", 4},
    {"F5WithSecondByte", {0xF5, 0x80}, 64, IS, U"", 2},
    {"FFWithSecondByte", {0xFF, 0x41}, 64, IS, U"", 2},
    {"TwoBytesBadTrail", {0xC2, 0x41}, 64, IS, U"", 2},
    {"ThreeBytesBadThird", {0xE2, 0x82, 0x41}, 64, IS, U"", 3},
    {"FourBytesBadFourth", {0xF0, 0x90, 0x80, 0x41}, 64, IS, U"", 4},
    // Cut off: waits while the bytes present can begin a valid form.
    {"TwoBytesCut", {0x41, 0xC3}, 64, IU, U"A", 1},
    {"ThreeBytesCutAfterOne", {0xE2}, 64, IU, U"", 1},
    {"ThreeBytesCutAfterTwo", {0xE2, 0x82}, 64, IU, U"", 2},
    {"E0CutWithOverlongSecond", {0xE0, 0x80}, 64, IS, U"", 2},
    {"EDCutWithSurrogateSecond", {0xED, 0xA0}, 64, IS, U"", 2},
    {"FourBytesCutAfterThree", {0xF0, 0x9F, 0x98}, 64, IU, U"", 3},
    {"F4CutAboveMax", {0xF4, 0x90}, 64, IS, U"", 2},
    {"F8AloneWaits", {0xF8}, 64, IU, U"", 1},
    {"FFAloneWaits", {0xFF}, 64, IU, U"", 1},
    // Output room.
    {"OutputFull", {0x41, 0x42, 0x43}, 2, OU, U"AB", 1},
    {"NoRoomAtAll", {0x41}, 0, OU, U"", 1},
    {"OutputFullWithInputUsedUp", {0x41, 0x42}, 2, OU, U"AB", 0},
};

void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }

class Utf8Decode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Utf8Decode, Step) {
  const DecodeCase& c = GetParam();
  // Each row gets its own codec, so nothing carries over from one row to the next.
  const auto r = decodeStep(*mkUTF8(CodingFailureMode::ErrorOnCodingFailure), c.in, c.room);
  EXPECT_EQ(r.why, c.why);
  EXPECT_EQ(r.out, c.out);
  EXPECT_EQ(r.left, c.left);
  // This follows the input alone: the row that fills its output and uses up its input also expects
  // the reset.
  EXPECT_EQ(r.reset, c.left == 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, Utf8Decode, ::testing::ValuesIn(kDecodeCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct EncodeCase {
  const char* name;
  std::u32string in;
  std::size_t room;
  CodingProgress why;
  Bytes out;
  // Counted in characters, while room and out are in bytes.
  std::size_t left;
};

// U+00E9 becomes 0xC0 + 3 = 0xC3 and 0x80 + 0x29 = 0xA9. With a room of 3, A takes 1 byte and the
// euro sign needs 3 of the remaining 2, so only 0x41 is written. With a room of 4 both fit
// exactly, nothing is left, and the reason is still OU.
const EncodeCase kEncodeCases[] = {
    {"AllLengths", U"A\u00E9\u20AC\U0001F600", 64, IU,
     {0x41, 0xC3, 0xA9, 0xE2, 0x82, 0xAC, 0xF0, 0x9F, 0x98, 0x80}, 0},
    {"Bounds", U"\u007F\u0080\u07FF\u0800\uFFFF\U00010000\U0010FFFF", 64, IU,
     {0x7F, 0xC2, 0x80, 0xDF, 0xBF, 0xE0, 0xA0, 0x80, 0xEF, 0xBF, 0xBF, 0xF0, 0x90, 0x80, 0x80,
      0xF4, 0x8F, 0xBF, 0xBF},
     0},
    {"NoByteOrderMarkWritten", U"\uFEFF", 64, IU, {0xEF, 0xBB, 0xBF}, 0},
    {"HighSurrogate", cps({0x41, 0xD800}), 64, IS, {0x41}, 1},
    {"LowSurrogate", cps({0xDFFF}), 64, IS, {}, 1},
    // A surrogate is refused before the room is looked at.
    {"SurrogateWithTooLittleRoom", cps({0xD800}), 1, IS, {}, 1},
    {"AboveUnicode", cps({0x110000}), 64, IS, {}, 1},
    {"NoPartialWrite", U"A\u20AC", 3, OU, {0x41}, 1},
    {"ExactRoom", U"A\u20AC", 4, OU, {0x41, 0xE2, 0x82, 0xAC}, 0},
};

void PrintTo(const EncodeCase& c, std::ostream* os) { *os << c.name; }

class Utf8Encode : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(Utf8Encode, Step) {
  const EncodeCase& c = GetParam();
  const auto r = encodeStep(*mkUTF8(CodingFailureMode::ErrorOnCodingFailure), c.in, c.room);
  EXPECT_EQ(r.why, c.why);
  EXPECT_EQ(r.out, c.out);
  EXPECT_EQ(r.left, c.left);
}

INSTANTIATE_TEST_SUITE_P(Cases, Utf8Encode, ::testing::ValuesIn(kEncodeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Every scalar value survives the round trip, in steps of a small room that
// cut sequences everywhere.
TEST(Utf8RoundTrip, EveryScalarValueInSmallSteps) {
#ifdef TEMPCONV_SANITIZED
  // This visits roughly 11,500 code points instead of 1.1 million. Since 97 is odd, successive
  // values still run through all 64 patterns of the last six bits.
  constexpr char32_t stride = 97;
#else
  constexpr char32_t stride = 1;
#endif
  std::u32string text;
  for (char32_t c = 0; c <= 0x10FFFF; c += stride) {
    // Surrogates are left out because the encoder refuses them. With a stride of 1 this leaves
    // 1,112,064 characters.
    if (c < 0xD800 || c > 0xDFFF) text.push_back(c);
  }
  const auto utf8 = mkUTF8(CodingFailureMode::ErrorOnCodingFailure);
  // The room must hold at least the longest form, 4 bytes, or encoding could not advance. In 7
  // bytes a second four-byte form finds only 3 left and has to wait for the next step.
  const Bytes bytes = testing::encodeAll(*utf8, text, 7);
  EXPECT_EQ(testing::decodeAll(*utf8, bytes, 5), text);
}

}  // namespace
}  // namespace tc::streams
