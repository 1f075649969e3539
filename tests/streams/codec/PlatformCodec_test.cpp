// The platform conversion codec on double-byte code pages (932 Shift_JIS, 949
// Unified Hangul, 54936 GB18030 for four-byte characters) and on 858, which
// has no built-in table: characters split across steps, invalid bytes,
// output too small, characters with no form, and the failure of a code page
// the platform cannot convert.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>

#include "process/failure/IOException.h"
#include "streams/codec/TextEncoding.h"
#include "streams/support/CodecSteps.h"

namespace tc::streams {
namespace {

using testing::Bytes;
using testing::cps;
using testing::IS;
using testing::IU;
using testing::OU;

struct DecodeCase {
  const char* name;
  std::uint32_t codePage;
  Bytes in;
  std::size_t room;
  CodingProgress why;
  std::u32string out;
  std::size_t left;
};

void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }

const DecodeCase kDecodeCases[] = {
    {"Cp932Mixed", 932, {0x41, 0x82, 0xA0, 0x42}, 64, IU, U"A\u3042B", 0},
    {"Cp932LeadByteAtEndWaits", 932, {0x41, 0x82}, 64, IU, U"A", 1},
    {"Cp932LeadByteAloneWaits", 932, {0x82}, 64, IU, U"", 1},
    {"Cp932BadTrailIsInvalid", 932, {0x41, 0x82, 0x20}, 64, IS, U"A", 2},
    {"Cp932UndefinedByte", 932, {0x41, 0x42, 0xA0, 0x43}, 64, IS, U"AB", 2},
    {"Cp932InvalidAfterDoubleBytes", 932, {0x82, 0xA0, 0x82, 0xA2, 0xFD}, 64, IS, U"\u3042\u3044", 1},
    {"Cp932OutputFull", 932, {0x41, 0x82, 0xA0, 0x42}, 2, OU, U"A\u3042", 1},
    {"Cp932NoRoom", 932, {0x41}, 0, OU, U"", 1},
    {"Cp949Hangul", 949, {0xB0, 0xA1, 0x41}, 64, IU, U"\uAC00A", 0},
    {"Cp949SplitHangulWaits", 949, {0x41, 0xB0}, 64, IU, U"A", 1},
    {"Cp949InvalidTrail", 949, {0xB0, 0x0A}, 64, IS, U"", 2},
    {"Cp858Euro", 858, {0xD5, 0x80, 0x41}, 64, IU, U"\u20AC\u00C7A", 0},
    {"Cp858OutputFull", 858, {0x41, 0x42, 0x43}, 1, OU, U"A", 2},
    // A four-byte character: waits until all four are there, and still fits
    // a room of one code point although it takes two UTF-16 units.
    {"Gb18030FourBytes", 54936, {0x94, 0x39, 0xFC, 0x36}, 64, IU, U"\U0001F600", 0},
    {"Gb18030FourBytesInRoomOfOne", 54936, {0x94, 0x39, 0xFC, 0x36, 0x41}, 1, OU, U"\U0001F600", 1},
    {"Gb18030ThreeOfFourWait", 54936, {0x41, 0x94, 0x39, 0xFC}, 64, IU, U"A", 3},
};

class PlatformDecode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(PlatformDecode, Step) {
  const DecodeCase& c = GetParam();
  const auto r = testing::decodeStep(*codePageEncoding(c.codePage), c.in, c.room);
  EXPECT_EQ(r.why, c.why);
  EXPECT_EQ(r.out, c.out);
  EXPECT_EQ(r.left, c.left);
  EXPECT_EQ(r.reset, c.left == 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, PlatformDecode, ::testing::ValuesIn(kDecodeCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct EncodeCase {
  const char* name;
  std::uint32_t codePage;
  std::u32string in;
  std::size_t room;
  CodingProgress why;
  Bytes out;
  std::size_t left;
};

void PrintTo(const EncodeCase& c, std::ostream* os) { *os << c.name; }

const EncodeCase kEncodeCases[] = {
    {"Cp932Mixed", 932, U"A\u3042B", 64, IU, {0x41, 0x82, 0xA0, 0x42}, 0},
    {"Cp932NoFormAfterOthers", 932, U"AB\u00E9C", 64, IS, {0x41, 0x42}, 2},
    {"Cp932DoubleByteNeedsTwoBytes", 932, U"A\u3042", 2, OU, {0x41}, 1},
    {"Cp932Surrogate", 932, cps({0x41, 0xD800}), 64, IS, {0x41}, 1},
    {"Cp949Hangul", 949, U"\uAC00A", 64, IU, {0xB0, 0xA1, 0x41}, 0},
    {"Cp949NoForm", 949, U"\U0001F600", 64, IS, {}, 1},
    {"Cp858Euro", 858, U"\u20AC\u00C7", 64, IU, {0xD5, 0x80}, 0},
    {"Cp858DotlessINoForm", 858, U"A\u0131", 64, IS, {0x41}, 1},
    {"Cp858OutputFull", 858, U"ABC", 2, OU, {0x41, 0x42}, 1},
    {"Gb18030FourBytes", 54936, U"\U0001F600", 64, IU, {0x94, 0x39, 0xFC, 0x36}, 0},
    {"Gb18030FourBytesWholeOrNot", 54936, U"A\U0001F600", 4, OU, {0x41}, 1},
};

class PlatformEncode : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(PlatformEncode, Step) {
  const EncodeCase& c = GetParam();
  const auto r = testing::encodeStep(*codePageEncoding(c.codePage), c.in, c.room);
  EXPECT_EQ(r.why, c.why);
  EXPECT_EQ(r.out, c.out);
  EXPECT_EQ(r.left, c.left);
}

INSTANTIATE_TEST_SUITE_P(Cases, PlatformEncode, ::testing::ValuesIn(kEncodeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Long mixed text in small and odd-sized rooms, so that runs end inside
// double-byte characters and partial results exceed the room. (A byte room
// must hold one double-byte character.)
TEST(PlatformCodec, LongTextRoundTripsInAnyRoom) {
  std::u32string text;
  for (int k = 0; k < 3000; ++k) text += U"A\u3042\u6F22z";
  const auto e = codePageEncoding(932);
  for (std::size_t room : {1, 2, 3, 7, 2048, 9000}) {
    SCOPED_TRACE(room);
    const Bytes bytes = testing::encodeAll(*e, text, std::max<std::size_t>(room, 2));
    EXPECT_EQ(bytes.size(), 3000u * 6);
    EXPECT_TRUE(testing::decodeAll(*e, bytes, room) == text);
  }
}

// An invalid byte deep inside a long input: every element before it is
// delivered by the same step, which then stops at it.
TEST(PlatformCodec, ElementsBeforeAnInvalidByteComeFirst) {
  Bytes bytes;
  for (int k = 0; k < 2500; ++k) bytes.insert(bytes.end(), {0x82, 0xA0, 0x41});
  const std::size_t bad = bytes.size();
  bytes.push_back(0xA0);
  bytes.insert(bytes.end(), {0x82, 0xA0});
  const auto r = testing::decodeStep(*codePageEncoding(932), bytes, 10000);
  EXPECT_EQ(r.why, IS);
  EXPECT_EQ(r.out.size(), 5000u);
  EXPECT_EQ(r.left, bytes.size() - bad);
}

TEST(PlatformCodec, UnconvertibleCodePageFailsWhenACodecIsMade) {
  const auto e = codePageEncoding(4242);
  EXPECT_EQ(e->textEncodingName, U"CP4242");  // making the encoding itself does not fail
  for (int direction = 0; direction < 2; ++direction) {
    try {
      if (direction == 0) {
        e->mkTextDecoder();
      } else {
        e->mkTextEncoder();
      }
      ADD_FAILURE() << "made a codec for code page 4242";
    } catch (const process::IOException& failure) {
      EXPECT_EQ(failure.ioe_location(), U"GetCPInfo 4242");
      EXPECT_EQ(failure.ioe_errno(), EINVAL);
      EXPECT_EQ(failure.ioe_type(), process::IOErrorType::InvalidArgument);
      EXPECT_EQ(failure.ioe_handle(), nullptr);
      EXPECT_FALSE(failure.ioe_filename().has_value());
    }
  }
}

}  // namespace
}  // namespace tc::streams
