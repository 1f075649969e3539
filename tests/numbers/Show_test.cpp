// The result text: named cases by bits (sign step, not-a-number, infinities,
// both notations and their bounds, the longest text), the notations asked for
// directly, and the exponent text.
#include "numbers/Show.h"

#include <cstdint>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "numbers/FormatRealFloat.h"
#include "numbers/ShowSignedInt.h"
#include "numbers/support/FloatDigitsText.h"

namespace tc::numbers {
namespace {

using testing::fromBits;

// Narrows the text so that gtest can compare and print it. A character outside ASCII becomes '?',
// which no expected text contains, so it shows up as a mismatch.
std::string ascii(const std::u32string& text) {
  std::string out;
  for (char32_t c : text) out += c < 0x80 ? static_cast<char>(c) : '?';
  return out;
}

// Inputs are given as bits because a decimal literal cannot pick a NaN's sign or payload and would
// bring the compiler's own rounding into the test.
struct TextRow {
  const char* name;
  std::uint64_t bits;
  const char* expected;
};

// With the value written as 0.d1d2... * 10^e, fixed notation covers e from 0 to 7: 9999999.0 has e
// = 7, 10^7 has e = 8. Exponent notation puts the point after the first digit and so prints e - 1,
// which makes 10^7 read 1.0e7. At least one digit follows the point, hence 5.0e-324. The longest
// text is a minus, 17 digits, a point and e-308: 1 + 17 + 1 + 5 = 24.
const TextRow textRows[] = {
    // Sign step, zeros, not-a-number and infinities.
    {"+0.0", 0x0000000000000000, "0.0"},
    {"-0.0", 0x8000000000000000, "-0.0"},
    {"default NaN, sign bit set", 0xFFF8000000000000, "NaN"},
    {"quiet NaN, sign clear", 0x7FF8000000000000, "NaN"},
    {"signalling NaN with payload", 0x7FF0000000000001, "NaN"},
    {"NaN, sign set, all payload bits", 0xFFFFFFFFFFFFFFFF, "NaN"},
    {"+Infinity", 0x7FF0000000000000, "Infinity"},
    {"-Infinity", 0xFFF0000000000000, "-Infinity"},
    // Fixed notation: 0.1 <= |x| < 10^7.
    {"0.1", 0x3FB999999999999A, "0.1"},
    {"0.5", 0x3FE0000000000000, "0.5"},
    {"0.123", 0x3FBF7CED916872B0, "0.123"},
    {"0.1 + 0.2", 0x3FD3333333333334, "0.30000000000000004"},
    {"1.0", 0x3FF0000000000000, "1.0"},
    {"12.5", 0x4029000000000000, "12.5"},
    {"37.0", 0x4042800000000000, "37.0"},
    {"-40.0", 0xC044000000000000, "-40.0"},
    {"100.0", 0x4059000000000000, "100.0"},
    {"-17.77777777777778", 0xC031C71C71C71C72, "-17.77777777777778"},
    {"273.15000000000003", 0x4071126666666667, "273.15000000000003"},
    {"10^6", 0x412E848000000000, "1000000.0"},
    {"9999999.0 (e = 7 still fixed)", 0x416312CFE0000000, "9999999.0"},
    {"largest below 10^7", 0x416312CFFFFFFFFF, "9999999.999999998"},
    // Exponent notation below 0.1 and from 10^7 up.
    {"largest below 0.1", 0x3FB9999999999999, "9.999999999999999e-2"},
    {"0.05", 0x3FA999999999999A, "5.0e-2"},
    {"0.01", 0x3F847AE147AE147B, "1.0e-2"},
    {"1e-7", 0x3E7AD7F29ABCAF48, "1.0e-7"},
    {"2.5e-5", 0x3EFA36E2EB1C432D, "2.5e-5"},
    {"10^7", 0x416312D000000000, "1.0e7"},
    {"next above 10^7", 0x416312D000000001, "1.0000000000000002e7"},
    {"123456789.0", 0x419D6F3454000000, "1.23456789e8"},
    {"5555555537.777778", 0x41F4B230CD1C71C7, "5.555555537777778e9"},
    {"10^21", 0x444B1AE4D6E2EF50, "1.0e21"},
    {"10^22", 0x4480F0CF064DD592, "1.0e22"},
    {"nearest 10^23", 0x44B52D02C7E14AF6, "9.999999999999999e22"},
    {"smallest subnormal", 0x0000000000000001, "5.0e-324"},
    {"largest finite", 0x7FEFFFFFFFFFFFFF, "1.7976931348623157e308"},
    {"-largest finite", 0xFFEFFFFFFFFFFFFF, "-1.7976931348623157e308"},
    {"longest text: -smallest normal (24 characters)", 0x8010000000000000, "-2.2250738585072014e-308"},
};

TEST(Show, TextByBits) {
  for (const TextRow& row : textRows) {
    EXPECT_EQ(ascii(show(fromBits(row.bits))), row.expected) << row.name;
  }
}

TEST(FormatRealFloatAlt, NotationsAskedForDirectly) {
  struct Row {
    const char* name;
    FFFormat format;
    double x;
    const char* expected;
  };
  // Fixed and exponent notation asked for by name ignore the bounds that generic applies. 0.0025
  // is digits 25 with e = -2, so two zeros go between the point and the digits; 10^10 is digit 1
  // with e = 11, so ten zeros fill the integer part.
  const Row rows[] = {
      {"fixed below 0.1 pads after the point", FFFormat::FFFixed, 0.0025, "0.0025"},
      {"fixed beyond 10^7 pads the integer part", FFFormat::FFFixed, 1.0e10, "10000000000.0"},
      {"exponent inside the fixed range", FFFormat::FFExponent, 37.5, "3.75e1"},
      {"generic is showFloat", FFFormat::FFGeneric, 1.0e7, "1.0e7"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(ascii(formatRealFloatAlt(row.format, row.x)), row.expected) << row.name;
  }
}

TEST(ShowSignedInt, DecimalTextWithoutPlusOrPadding) {
  struct Row {
    std::int64_t n;
    const char* expected;
  };
  // The int64 minimum has no positive counterpart, so a conversion that negates first and prints
  // after would overflow on the last row. 308 and -324 are the exponents shown at the two ends of
  // the finite range.
  const Row rows[] = {
      {0, "0"},
      {7, "7"},
      {-2, "-2"},
      {308, "308"},
      {-324, "-324"},
      {std::numeric_limits<std::int64_t>::max(), "9223372036854775807"},
      {std::numeric_limits<std::int64_t>::min(), "-9223372036854775808"},
  };
  for (const Row& row : rows) EXPECT_EQ(ascii(showSignedInt(row.n)), row.expected) << row.n;
}

}  // namespace
}  // namespace tc::numbers
