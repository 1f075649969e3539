// The built-in single-byte tables, byte by byte: decoder and encoder are exact
// inverses, undefined bytes are refused, the decoding agrees with glibc's
// iconv tables of the same code pages, and the codec steps use the tables.
#include <iconv.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

#include "streams/codec/SingleByteCodec.h"
#include "streams/codec/SingleByteTables.h"
#include "streams/support/CodecSteps.h"

namespace tc::streams {
namespace {

using testing::Bytes;

// Code page 875 decodes seven bytes to U+001A; U+001A encodes to 0xFD.
bool isShared875(std::uint32_t cp, std::uint8_t b) {
  return cp == 875 && (b == 0x3F || b == 0xDC || b == 0xE1 || b == 0xEC || b == 0xED ||
                       b == 0xFC || b == 0xFD);
}

TEST(SingleByteTables, MapHoldsTheTwentyNineCodePagesInOrder) {
  const std::uint32_t expected[] = {37,  1026, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257,
                                    1258, 437, 500,  737,  775,  850,  852,  855,  857,  860,
                                    861, 862,  863,  864,  865,  866,  869,  874,  875};
  ASSERT_EQ(std::size(expected), kCodePageMapSize);
  for (std::size_t k = 0; k < kCodePageMapSize; ++k) {
    EXPECT_EQ(codePageMap[k].codePage, expected[k]);
  }
  EXPECT_EQ(findSingleByteCP(858), nullptr);
}

TEST(SingleByteTables, DecoderAndEncoderAreExactInverses) {
  for (const CodePageTable& entry : codePageMap) {
    SCOPED_TRACE("code page " + std::to_string(entry.codePage));
    const SingleByteCP& cp = *entry.table;
    EXPECT_EQ(cp.decoderArray[0], 0);
    EXPECT_EQ(singleByteOf(cp, 0), 0);
    // Every defined byte encodes back to itself.
    for (int b = 1; b < 256; ++b) {
      const char32_t c = cp.decoderArray[b];
      if (c == 0) continue;
      const int back = singleByteOf(cp, c);
      if (isShared875(entry.codePage, static_cast<std::uint8_t>(b))) {
        EXPECT_EQ(c, 0x1Au);
        EXPECT_EQ(back, 0xFD);
      } else {
        EXPECT_EQ(back, b) << std::hex << "byte 0x" << b;
      }
    }
    // Every code point with a byte decodes from that byte; none above encoderMax.
    const std::uint32_t max = cp.encoderArray.encoderMax;
    for (char32_t c = 1; c <= max + 70; ++c) {
      const int b = singleByteOf(cp, c);
      if (b < 0) continue;
      EXPECT_LE(c, max);
      EXPECT_EQ(cp.decoderArray[b], c) << std::hex << "U+" << std::uint32_t(c);
    }
    EXPECT_GE(singleByteOf(cp, max), 0);
    EXPECT_EQ(singleByteOf(cp, 0x10FFFF), -1);
  }
}

// The decoding of byte b by glibc, or -1 when glibc refuses it.
long iconvDecode(iconv_t cd, std::uint8_t b) {
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char in[1] = {static_cast<char>(b)};
  char32_t out[4];
  char* inp = in;
  char* outp = reinterpret_cast<char*>(out);
  std::size_t inLeft = 1, outLeft = sizeof out;
  if (iconv(cd, &inp, &inLeft, &outp, &outLeft) == static_cast<std::size_t>(-1)) return -1;
  if (iconv(cd, nullptr, nullptr, &outp, &outLeft) == static_cast<std::size_t>(-1)) return -1;
  if (sizeof out - outLeft != sizeof(char32_t)) return -2;  // not exactly one code point
  return static_cast<long>(out[0]);
}

TEST(SingleByteTables, DecodingAgreesWithGlibc) {
  // Where glibc's table of the code page differs from Microsoft's published
  // mapping: its 1026 and 875 follow IBM's definitions of those code pages.
  const std::set<std::pair<std::uint32_t, int>> knownDisagreements = {
      {1026, 0x9D},  // Microsoft U+00B8 cedilla, glibc U+02DB ogonek
      {1026, 0xBC},  // Microsoft U+00AF macron, glibc U+2014 em dash
      {875, 0x6A},   // Microsoft U+007C vertical line, glibc undefined
      {875, 0x74},   // Microsoft U+00A0 no-break space, glibc U+2207 nabla
      {875, 0xDC},   // Microsoft U+001A, glibc undefined
      {875, 0xDD},   // Microsoft U+0387 Greek ano teleia, glibc U+00B7 middle dot
      {875, 0xE1},   // Microsoft U+001A, glibc undefined
      {875, 0xEC},   // Microsoft U+001A, glibc undefined
      {875, 0xED},   // Microsoft U+001A, glibc undefined
      {875, 0xFC},   // Microsoft U+001A, glibc undefined
      {875, 0xFD},   // Microsoft U+001A, glibc undefined
  };
  for (const CodePageTable& entry : codePageMap) {
    char name[16];
    std::snprintf(name, sizeof name, "CP%03u", static_cast<unsigned>(entry.codePage));
    SCOPED_TRACE(name);
    const iconv_t cd = iconv_open("UTF-32LE", name);
    ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
    for (int b = 0; b < 256; ++b) {
      const long ours = (entry.table->decoderArray[b] == 0 && b != 0)
                            ? -1
                            : static_cast<long>(entry.table->decoderArray[b]);
      const long theirs = iconvDecode(cd, static_cast<std::uint8_t>(b));
      if (knownDisagreements.count({entry.codePage, b})) {
        EXPECT_NE(ours, theirs) << std::hex << "byte 0x" << b << " now agrees";
      } else {
        EXPECT_EQ(ours, theirs) << std::hex << "byte 0x" << b;
      }
    }
    iconv_close(cd);
  }
}

// Through the codec: all 256 bytes in one step decode to the table, stopping
// exactly at each undefined byte; every character encodes back in one step.
TEST(SingleByteTables, CodecStepsFollowTheTables) {
  for (const CodePageTable& entry : codePageMap) {
    SCOPED_TRACE("code page " + std::to_string(entry.codePage));
    const auto e = mkCodePageEncoding(CodingFailureMode::IgnoreCodingFailure, entry.codePage);
    Bytes all(256);
    for (int b = 0; b < 256; ++b) all[b] = static_cast<std::uint8_t>(b);
    std::u32string expected;
    Bytes defined;
    for (int b = 0; b < 256; ++b) {
      if (entry.table->decoderArray[b] != 0 || b == 0) {
        expected.push_back(entry.table->decoderArray[b]);
        defined.push_back(static_cast<std::uint8_t>(b));
      }
    }
    EXPECT_EQ(testing::decodeAll(*e, all), expected);
    Bytes back = testing::encodeAll(*e, expected);
    for (std::size_t k = 0; k < defined.size(); ++k) {
      if (isShared875(entry.codePage, defined[k])) defined[k] = 0xFD;
    }
    EXPECT_EQ(back, defined);
  }
}

struct SpotCase {
  const char* name;
  std::uint32_t codePage;
  std::uint8_t byte;
  std::uint32_t codePoint;  // 0: the byte has no character
};

void PrintTo(const SpotCase& c, std::ostream* os) { *os << c.name; }

const SpotCase kSpots[] = {
    {"Cp1252EuroSign", 1252, 0x80, 0x20AC},
    {"Cp1252Undefined81", 1252, 0x81, 0},
    {"Cp437CCedilla", 437, 0x80, 0x00C7},
    {"Cp864LamAlef", 864, 0x99, 0xFEF7},
    {"Cp864ArabicPercent", 864, 0x25, 0x066A},
    {"Cp037LetterA", 37, 0xC1, 0x0041},
    {"Cp1255UndefinedCA", 1255, 0xCA, 0},
};

class SingleByteSpot : public ::testing::TestWithParam<SpotCase> {};

TEST_P(SingleByteSpot, DecodesAndEncodes) {
  const SpotCase& c = GetParam();
  const auto e = codePageEncoding(c.codePage);
  const auto d = testing::decodeStep(*e, Bytes{c.byte});
  if (c.codePoint == 0) {
    EXPECT_EQ(d.why, CodingProgress::InvalidSequence);
    EXPECT_EQ(d.left, 1u);
  } else {
    EXPECT_EQ(d.out, testing::cps({c.codePoint}));
    const auto en = testing::encodeStep(*e, testing::cps({c.codePoint}));
    EXPECT_EQ(en.out, Bytes{c.byte});
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, SingleByteSpot, ::testing::ValuesIn(kSpots),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SingleByteSteps, Cp875SharedCodePointEncodesToFD) {
  const auto e = codePageEncoding(875);
  EXPECT_EQ(testing::encodeStep(*e, testing::cps({0x1A})).out, Bytes{0xFD});
  EXPECT_EQ(testing::decodeStep(*e, Bytes{0x3F, 0xDC, 0xFD}).out, testing::cps({0x1A, 0x1A, 0x1A}));
}

TEST(SingleByteSteps, StopsAtRefusedCodePointsAndRoom) {
  const auto e = codePageEncoding(1252);
  using testing::cps;
  struct Case {
    const char* name;
    std::u32string in;
    std::size_t room;
    CodingProgress why;
    Bytes out;
    std::size_t left;
  };
  const Case cases[] = {
      {"NoByteInTable", cps({0x41, 0x0100, 0x42}), 64, CodingProgress::InvalidSequence, {0x41}, 2},
      {"AboveEncoderMax", cps({0x41, 0x1F600}), 64, CodingProgress::InvalidSequence, {0x41}, 1},
      {"OutputFull", cps({0x41, 0x42, 0x43}), 2, CodingProgress::OutputUnderflow, {0x41, 0x42}, 1},
      {"AllTaken", cps({0x20AC, 0x00}), 64, CodingProgress::InputUnderflow, {0x80, 0x00}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto r = testing::encodeStep(*e, c.in, c.room);
    EXPECT_EQ(r.why, c.why);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.left, c.left);
    EXPECT_EQ(r.reset, c.left == 0);
  }
  const auto d = testing::decodeStep(*e, Bytes{0x41, 0x42, 0x43}, 2);
  EXPECT_EQ(d.why, CodingProgress::OutputUnderflow);
  EXPECT_EQ(d.left, 1u);
}

}  // namespace
}  // namespace tc::streams
