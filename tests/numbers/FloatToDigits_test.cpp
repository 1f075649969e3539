// Shortest digits: named edge cases by bits through the exact path, the
// default path and the fast path (when it accepts), and the defining rule
// checked with exact rationals on a random sample.
#include "numbers/FloatToDigits.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include <gmpxx.h>
#include <gtest/gtest.h>

#include "TemperatureConversion.h"
#include "numbers/FloatToDigitsFast.h"
#include "numbers/support/FloatDigitsText.h"

namespace tc::numbers {
namespace {

using testing::digitsText;
using testing::fromBits;
using testing::toBits;

struct DigitsRow {
  const char* name;
  std::uint64_t bits;
  const char* expected;  // digits "e" exponent
};

const DigitsRow digitRows[] = {
    // Zero of either sign.
    {"+0.0", 0x0000000000000000, "0e0"},
    {"-0.0", 0x8000000000000000, "0e0"},
    // Ordinary values and the ends of the fixed range.
    {"0.1", 0x3FB999999999999A, "1e0"},
    {"0.5", 0x3FE0000000000000, "5e0"},
    {"1.0", 0x3FF0000000000000, "1e1"},
    {"2.0", 0x4000000000000000, "2e1"},
    {"100.0", 0x4059000000000000, "1e3"},
    {"0.01", 0x3F847AE147AE147B, "1e-1"},
    {"10^7", 0x416312D000000000, "1e8"},
    {"9999999.0", 0x416312CFE0000000, "9999999e7"},
    {"123456.0", 0x40FE240000000000, "123456e6"},
    {"largest below 0.1", 0x3FB9999999999999, "9999999999999999e-1"},
    {"largest below 10^7", 0x416312CFFFFFFFFF, "9999999999999998e7"},
    {"next above 10^7", 0x416312D000000001, "10000000000000002e8"},
    // Typical results of the conversion.
    {"37.77777777777778", 0x4042E38E38E38E39, "3777777777777778e2"},
    {"273.15000000000003 needs 17 digits", 0x4071126666666667, "27315000000000003e3"},
    {"-17.77777777777778 magnitude", 0x4031C71C71C71C72, "1777777777777778e2"},
    // Interval ends are never taken.
    {"10^22 exact", 0x4480F0CF064DD592, "1e23"},
    {"nearest 10^23, upper end is 10^23", 0x44B52D02C7E14AF6, "9999999999999999e23"},
    {"above 10^23, lower end is 10^23", 0x44B52D02C7E14AF7, "10000000000000001e24"},
    {"nearest 5e22, even mantissa, upper end 5e22", 0x44A52D02C7E14AF6, "49999999999999996e23"},
    {"nearest 7e22", 0x44ADA56A4B0835C0, "70000000000000004e23"},
    {"nearest 2e23", 0x44C52D02C7E14AF6, "19999999999999998e24"},
    // Exact ties go to the larger digit.
    {"2^49 + 1/4 tie", 0x4300000000000002, "5629499534213123e15"},
    {"2^50 + 1/4 tie", 0x4310000000000001, "11258999068426243e16"},
    // Powers of two: the gap below is halved, except at the smallest normal.
    {"2^53", 0x4340000000000000, "9007199254740992e16"},
    {"smallest normal 2^-1022", 0x0010000000000000, "22250738585072014e-307"},
    {"largest finite", 0x7FEFFFFFFFFFFFFF, "17976931348623157e309"},
    // Subnormals.
    {"smallest subnormal 2^-1074", 0x0000000000000001, "5e-323"},
    {"2^-1073", 0x0000000000000002, "1e-322"},
    {"3 * 2^-1074", 0x0000000000000003, "15e-322"},
    {"largest subnormal", 0x000FFFFFFFFFFFFF, "2225073858507201e-307"},
};

TEST(FloatToDigits, EdgeCasesEveryPath) {
  for (const DigitsRow& row : digitRows) {
    const double x = fromBits(row.bits);
    EXPECT_EQ(digitsText(floatToDigitsExact(x)), row.expected) << row.name << " (exact)";
    EXPECT_EQ(digitsText(floatToDigits(x)), row.expected) << row.name << " (default)";
    if (const auto fast = floatToDigitsFast(x)) {
      EXPECT_EQ(digitsText(*fast), row.expected) << row.name << " (fast)";
    }
  }
}

TEST(DecodeDoubleInteger, MantissaHasBit52SetForEveryKind) {
  struct Row {
    const char* name;
    std::uint64_t bits;
    unsigned long f0;
    std::int64_t e0;
  };
  const Row rows[] = {
      {"1.0", 0x3FF0000000000000, 1ul << 52, -52},
      {"largest finite", 0x7FEFFFFFFFFFFFFF, (1ul << 53) - 1, 971},
      {"smallest normal", 0x0010000000000000, 1ul << 52, -1074},
      {"largest subnormal shifts once", 0x000FFFFFFFFFFFFF, ((1ul << 52) - 1) << 1, -1075},
      {"smallest subnormal shifts 52 times", 0x0000000000000001, 1ul << 52, -1126},
  };
  for (const Row& row : rows) {
    const auto [f0, e0] = decodeDoubleInteger(fromBits(row.bits));
    EXPECT_EQ(f0, row.f0) << row.name;
    EXPECT_EQ(e0, row.e0) << row.name;
  }
}

// The defining rule with exact rationals, independent of the algorithm: the
// decimal v lies strictly inside the rounding interval (lo, hi); no decimal
// with fewer digits does; and neither neighbour v -+ 10^(k-n) that lies inside
// is nearer to x, or equally near and larger.
void expectRuleHolds(double x) {
  const FloatDigits fd = floatToDigitsExact(x);
  ASSERT_GE(fd.count, 1);
  ASSERT_NE(fd.digits[0], 0) << x;
  ASSERT_NE(fd.digits[static_cast<std::size_t>(fd.count - 1)], 0) << x;

  const auto pow10 = [](std::int64_t n) {
    mpz_class p;
    mpz_ui_pow_ui(p.get_mpz_t(), 10, static_cast<unsigned long>(std::llabs(n)));
    return n >= 0 ? mpq_class(p) : mpq_class(1, p);
  };
  const mpq_class exact(x);
  const double inf = std::numeric_limits<double>::infinity();
  const double above = std::nextafter(x, inf);
  const mpq_class up = std::isinf(above) ? mpq_class(mpz_class(1) << 1024) : mpq_class(above);
  const mpq_class down(std::nextafter(x, 0.0));
  const mpq_class lo = (exact + down) / 2;
  const mpq_class hi = (exact + up) / 2;

  mpz_class digits = 0;
  for (int i = 0; i < fd.count; ++i) digits = digits * 10 + fd.digits[static_cast<std::size_t>(i)];
  const mpq_class unit = pow10(fd.exponent - fd.count);
  const mpq_class v = digits * unit;
  EXPECT_TRUE(lo < v && v < hi) << x << " gives " << digitsText(fd) << " outside the interval";

  if (fd.count > 1) {
    const mpq_class shorter = pow10(fd.exponent - fd.count + 1);
    const mpq_class ratio = lo / shorter;
    mpz_class aboveLo;
    mpz_fdiv_q(aboveLo.get_mpz_t(), ratio.get_num_mpz_t(), ratio.get_den_mpz_t());
    aboveLo += 1;
    EXPECT_GE(aboveLo * shorter, hi) << x << " gives " << digitsText(fd) << " but a shorter decimal fits";
  }

  const mpq_class distance = abs(v - exact);
  for (const mpq_class& w : {mpq_class(v - unit), mpq_class(v + unit)}) {
    if (!(lo < w && w < hi)) continue;
    const mpq_class d = abs(w - exact);
    EXPECT_TRUE(d > distance || (d == distance && w < v)) << x << " gives " << digitsText(fd) << " not nearest";
  }
}

TEST(FloatToDigits, RuleHoldsForEdgeCasesAndRandomValues) {
  for (const DigitsRow& row : digitRows) {
    if ((row.bits << 1) != 0) expectRuleHolds(fromBits(row.bits));
  }
#ifdef TEMPCONV_SANITIZED
  constexpr int count = 2000;
#else
  constexpr int count = 20000;
#endif
  std::mt19937_64 random(20240611);
  for (int i = 0; i < count; ++i) {
    const std::uint64_t bits = random() & 0x7FFFFFFFFFFFFFFF;
    const double x = fromBits(bits);
    if (std::isfinite(x) && x != 0.0) expectRuleHolds(x);
    const double celsius = std::fabs(TemperatureConversion::convert(static_cast<double>(i % 2001 - 1000) / 10.0));
    if (celsius != 0.0) expectRuleHolds(celsius);
  }
}

}  // namespace
}  // namespace tc::numbers
