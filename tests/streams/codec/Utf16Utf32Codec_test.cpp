// UTF-16 and UTF-32 steps in both byte orders: units and pairs, lone and
// reversed surrogates, cut-off input waiting, whole units written or none,
// and never a byte-order mark.
#include <gtest/gtest.h>

#include "streams/codec/TextEncoding.h"
#include "streams/support/CodecSteps.h"

namespace tc::streams {
namespace {

using testing::Bytes;
using testing::cps;
using testing::IS;
using testing::IU;
using testing::OU;
using Maker = TextEncodingRef (*)(CodingFailureMode);

// Runs each table row as one step of a freshly made codec and compares why the step stopped, what
// it wrote and how much input it left. The rows carry their maker as a function pointer, so one
// parameterized test serves both widths and both byte orders. Decoding rows count input in bytes
// and room in characters; encoding rows do the reverse. GoogleTest turns the row names into test
// names, which limits the characters they may contain.
struct DecodeCase {
  const char* name;
  Maker make;
  Bytes in;
  std::size_t room;
  CodingProgress why;
  std::u32string out;
  std::size_t left;
};

// GoogleTest finds PrintTo by argument-dependent lookup, so it must stay in the namespace of
// DecodeCase. Without it a failing row would be printed as raw bytes.
void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }

// The pair 3D D8 00 DE reads as D83D DE00 in little-endian order: 0x10000 + (0x3D << 10) + 0x200 =
// 0x1F600. A high surrogate with an incomplete partner waits with its 3 bytes unread. One followed
// by a whole unit that is no low surrogate is refused, and both units, 4 bytes, stay in the input.
// A byte-order mark comes out as the character U+FEFF and never changes the order chosen by the
// maker.
const DecodeCase kDecodeCases[] = {
    {"Utf16leUnits", mkUTF16le, {0x41, 0x00, 0xAC, 0x20}, 64, IU, U"A\u20AC", 0},
    {"Utf16beUnits", mkUTF16be, {0x00, 0x41, 0x20, 0xAC}, 64, IU, U"A\u20AC", 0},
    {"Utf16leByteOrderMarkKept", mkUTF16le, {0xFF, 0xFE, 0x41, 0x00}, 64, IU, U"\uFEFFA", 0},
    {"Utf16leReversedMarkIsU+FFFE", mkUTF16le, {0xFE, 0xFF}, 64, IU, cps({0xFFFE}), 0},
    {"Utf16lePair", mkUTF16le, {0x3D, 0xD8, 0x00, 0xDE}, 64, IU, U"\U0001F600", 0},
    {"Utf16bePairHighest", mkUTF16be, {0xDB, 0xFF, 0xDF, 0xFF}, 64, IU, U"\U0010FFFF", 0},
    {"Utf16leOddByteWaits", mkUTF16le, {0x41, 0x00, 0x42}, 64, IU, U"A", 1},
    {"Utf16leHighSurrogateWaits", mkUTF16le, {0x3D, 0xD8, 0x00}, 64, IU, U"", 3},
    {"Utf16leHighThenNonLow", mkUTF16le, {0x41, 0x00, 0x3D, 0xD8, 0x41, 0x00}, 64, IS, U"A", 4},
    {"Utf16leHighThenHigh", mkUTF16le, {0x3D, 0xD8, 0x3D, 0xD8}, 64, IS, U"", 4},
    {"Utf16beLoneLow", mkUTF16be, {0xDC, 0x00, 0x00, 0x41}, 64, IS, U"", 4},
    {"Utf16leOutputFull", mkUTF16le, {0x41, 0x00, 0x42, 0x00}, 1, OU, U"A", 2},
    {"Utf32leValue", mkUTF32le, {0x00, 0xF6, 0x01, 0x00}, 64, IU, U"\U0001F600", 0},
    {"Utf32beValue", mkUTF32be, {0x00, 0x01, 0xF6, 0x00, 0x00, 0x00, 0x00, 0x41}, 64, IU,
     U"\U0001F600A", 0},
    {"Utf32leByteOrderMarkKept", mkUTF32le, {0xFF, 0xFE, 0x00, 0x00}, 64, IU, U"\uFEFF", 0},
    {"Utf32leCutWaits", mkUTF32le, {0x41, 0x00, 0x00, 0x00, 0x42, 0x00, 0x00}, 64, IU, U"A", 3},
    {"Utf32leSurrogate", mkUTF32le, {0x00, 0xD8, 0x00, 0x00}, 64, IS, U"", 4},
    {"Utf32beAboveUnicode", mkUTF32be, {0x00, 0x11, 0x00, 0x00}, 64, IS, U"", 4},
    {"Utf32beHighByteSet", mkUTF32be, {0x80, 0x00, 0x00, 0x41}, 64, IS, U"", 4},
    {"Utf32leOutputFull", mkUTF32le, {0x41, 0, 0, 0, 0x42, 0, 0, 0}, 1, OU, U"A", 4},
};

class WideDecode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(WideDecode, Step) {
  const DecodeCase& c = GetParam();
  // A single step only reports a refusal; the failure mode plays no part until recovery, so one
  // mode is enough for these rows.
  const auto r = testing::decodeStep(*c.make(CodingFailureMode::ErrorOnCodingFailure), c.in, c.room);
  EXPECT_EQ(r.why, c.why);
  EXPECT_EQ(r.out, c.out);
  EXPECT_EQ(r.left, c.left);
  // The cursors go back to the start exactly when no input is left. Waiting or refused bytes keep
  // their place.
  EXPECT_EQ(r.reset, c.left == 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, WideDecode, ::testing::ValuesIn(kDecodeCases),
                         [](const auto& info) {
                           std::string n = info.param.name;
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names, so "U+FFFE" in a row name becomes "U_FFFE".
                           for (char& ch : n) if (ch == '+') ch = '_';
                           return n;
                         });

struct EncodeCase {
  const char* name;
  Maker make;
  std::u32string in;
  // Counted in bytes, so a room that is no multiple of the unit size leaves a rest that cannot be
  // used.
  std::size_t room;
  CodingProgress why;
  Bytes out;
  std::size_t left;
};

void PrintTo(const EncodeCase& c, std::ostream* os) { *os << c.name; }

// The short rooms show that a character is written whole or not at all. With 5 bytes, A takes 2
// and the pair needs 4 of the remaining 3, so the pair stays in the input. With 7 bytes in UTF-32,
// the first A takes 4 and 3 are too few for B. Surrogates and values above 0x10FFFF are refused
// even with plenty of room, and stay counted in left.
const EncodeCase kEncodeCases[] = {
    {"Utf16leNoMarkWritten", mkUTF16le, U"A\u20AC", 64, IU, {0x41, 0x00, 0xAC, 0x20}, 0},
    {"Utf16beNoMarkWritten", mkUTF16be, U"A\u20AC", 64, IU, {0x00, 0x41, 0x20, 0xAC}, 0},
    {"Utf16lePair", mkUTF16le, U"\U0001F600", 64, IU, {0x3D, 0xD8, 0x00, 0xDE}, 0},
    {"Utf16beHighest", mkUTF16be, U"\U0010FFFF", 64, IU, {0xDB, 0xFF, 0xDF, 0xFF}, 0},
    {"Utf16leSurrogate", mkUTF16le, cps({0x41, 0xDC00}), 64, IS, {0x41, 0x00}, 1},
    {"Utf16leAboveUnicode", mkUTF16le, cps({0x110000}), 64, IS, {}, 1},
    {"Utf16leUnitNeedsTwoBytes", mkUTF16le, U"AB", 3, OU, {0x41, 0x00}, 1},
    {"Utf16lePairWrittenWholeOrNot", mkUTF16le, U"A\U0001F600", 5, OU, {0x41, 0x00}, 1},
    {"Utf32le", mkUTF32le, U"A\U0001F600", 64, IU, {0x41, 0, 0, 0, 0x00, 0xF6, 0x01, 0x00}, 0},
    {"Utf32be", mkUTF32be, U"\U0001F600", 64, IU, {0x00, 0x01, 0xF6, 0x00}, 0},
    {"Utf32beSurrogate", mkUTF32be, cps({0xD800}), 64, IS, {}, 1},
    {"Utf32leAboveUnicode", mkUTF32le, cps({0x110000}), 64, IS, {}, 1},
    {"Utf32leNeedsFourBytes", mkUTF32le, U"AB", 7, OU, {0x41, 0, 0, 0}, 1},
};

class WideEncode : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(WideEncode, Step) {
  const EncodeCase& c = GetParam();
  const auto r = testing::encodeStep(*c.make(CodingFailureMode::ErrorOnCodingFailure), c.in, c.room);
  EXPECT_EQ(r.why, c.why);
  EXPECT_EQ(r.out, c.out);
  // Counted in characters: a surrogate pair that did not fit is one character left, not two units.
  EXPECT_EQ(r.left, c.left);
}

INSTANTIATE_TEST_SUITE_P(Cases, WideEncode, ::testing::ValuesIn(kEncodeCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tc::streams
