// Rounding n/d to binary64: named rows for both branches (a power-of-two
// denominator and any other), ties, the subnormal and overflow boundaries;
// the sign and zero-denominator cases of rationalToDouble; and a random
// sweep that checks the nearest-value property with exact rationals.
#include <cmath>
#include <limits>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "numbers/Binary64.h"
#include "numbers/RoundRatio.h"
#include "numbers/support/ReplyText.h"

namespace tc::numbers {
namespace {

using testing::hex;
using testing::hexOf;
using testing::two;

// The fraction n/d need not be in lowest terms; rows such as 2/2^1076 and 986/10 are left
// unreduced on purpose.
struct Case {
  const char* name;
  mpz_class n;
  mpz_class d;
  std::uint64_t bits;
};

TEST(RoundRatio, PowerOfTwoDenominator) {
  // Near the bottom of the range a unit is 2^-1074, so 3/2^1076 is 0.75 unit and rounds to 1,
  // while 5/2^1075 is 2.5 units and ties to 2. At 2^54 neighbours are 4 apart, so 2^54 + 3 is past
  // the half and rounds up; the low bit that decides this must not be lost. In the row that
  // carries, rounding overflows the significand and the exponent has to grow by one.
  const Case cases[] = {
      {"small integer", 212, 1, 0x406A800000000000},
      {"2^53 + 1 ties to even below", two(53) + 1, 1, 0x4340000000000000},
      {"2^53 + 3 ties to even above", two(53) + 3, 1, 0x4340000000000002},
      {"above half by a lower bit", two(54) + 3, 1, 0x4350000000000001},
      {"tie carries into 2^64", mpz_class("FFFFFFFFFFFFFC00", 16), 1, 0x43F0000000000000},
      {"just below that tie", mpz_class("FFFFFFFFFFFFFBFF", 16), 1, 0x43EFFFFFFFFFFFFF},
      {"largest finite, exact", (two(53) - 1) * two(971), 1, 0x7FEFFFFFFFFFFFFF},
      {"just below the overflow midpoint", (two(54) - 1) * two(970) - 1, 1, 0x7FEFFFFFFFFFFFFF},
      {"overflow midpoint", (two(54) - 1) * two(970), 1, 0x7FF0000000000000},
      {"2^1024 - 1", two(1024) - 1, 1, 0x7FF0000000000000},
      {"one half", 1, 2, 0x3FE0000000000000},
      {"smallest normal", 1, two(1022), 0x0010000000000000},
      {"largest subnormal", two(52) - 1, two(1074), 0x000FFFFFFFFFFFFF},
      {"rounds up into the normals", two(53) - 1, two(1075), 0x0010000000000000},
      {"smallest subnormal", 1, two(1074), 0x0000000000000001},
      {"half unit ties to zero", 1, two(1075), 0x0000000000000000},
      {"half unit as 2/2^1076", 2, two(1076), 0x0000000000000000},
      {"0.75 unit", 3, two(1076), 0x0000000000000001},
      {"1.5 units tie to even 2", 3, two(1075), 0x0000000000000002},
      {"2.5 units tie to even 2", 5, two(1075), 0x0000000000000002},
      {"0.375 unit", 3, two(1077), 0x0000000000000000},
      {"far below", 1, two(5000), 0x0000000000000000},
  };
  for (const Case& c : cases) EXPECT_EQ(hexOf(roundRatio(c.n, c.d)), hex(c.bits)) << c.name;
}

TEST(RoundRatio, OtherDenominator) {
  // A factor such as 3 or 7 in both n and d keeps the value but leaves a denominator that is no
  // power of two, so the ties and boundaries of the table above can be repeated through a real
  // division. There a tie shows as a zero remainder: (2^53 + 1) * 3 / 3 must still fall to 2^53.
  // For subnormals, 1/(3 * 2^1073) is 2/3 of a unit and rounds to 1.
  const Case cases[] = {
      {"one third", 1, 3, 0x3FD5555555555555},
      {"two thirds", 2, 3, 0x3FE5555555555555},
      {"one tenth", 1, 10, 0x3FB999999999999A},
      {"98.6 unreduced", 986, 10, 0x4058A66666666666},
      {"correction step", two(60) - 1, 3, 0x4395555555555555},
      {"exact tie to even below", (two(53) + 1) * 3, 3, 0x4340000000000000},
      {"exact tie to even above", (two(53) + 3) * 3, 3, 0x4340000000000002},
      {"two thirds of a unit", 1, 3 * two(1073), 0x0000000000000001},
      {"four thirds of a unit", 1, 3 * two(1072), 0x0000000000000001},
      {"one third of a unit", 1, 3 * two(1074), 0x0000000000000000},
      {"half unit ties to zero", 3, 3 * two(1075), 0x0000000000000000},
      {"1.5 units tie to even 2", 9, 3 * two(1075), 0x0000000000000002},
      {"overflow", two(1100), 3, 0x7FF0000000000000},
      {"overflow midpoint", (two(54) - 1) * two(970) * 7, 7, 0x7FF0000000000000},
      {"just below the overflow midpoint", ((two(54) - 1) * two(970) - 1) * 7, 7,
       0x7FEFFFFFFFFFFFFF},
  };
  for (const Case& c : cases) EXPECT_EQ(hexOf(roundRatio(c.n, c.d)), hex(c.bits)) << c.name;
}

TEST(RationalToDouble, SignsAndZeroDenominator) {
  // With a zero denominator the sign of the numerator picks the infinity, and 0/0 gives NaN. The
  // sign outlives rounding: -1/2^1075 ties to zero in magnitude and comes out as -0.0. An integer
  // zero has no sign, so 0/7 is plain 0.0.
  const Case cases[] = {
      {"0/0 is the default NaN", 0, 0, 0xFFF8000000000000},
      {"positive over zero", 5, 0, 0x7FF0000000000000},
      {"negative over zero", -5, 0, 0xFFF0000000000000},
      {"zero", 0, 7, 0x0000000000000000},
      {"negative third", -1, 3, 0xBFD5555555555555},
      {"negative rounds to -0.0", -1, two(1075), 0x8000000000000000},
      {"negative overflow", -(two(1024)), 1, 0xFFF0000000000000},
  };
  for (const Case& c : cases) EXPECT_EQ(hexOf(rationalToDouble(c.n, c.d)), hex(c.bits)) << c.name;
}

TEST(NegateDouble, FlipsTheSignBitOnly) {
  // Subtracting from zero would not do, as 0.0 - 0.0 is 0.0 and not -0.0. The NaN row requires the
  // sign bit to flip there as well, with the payload untouched.
  const struct {
    double x;
    std::uint64_t bits;
  } cases[] = {
      {0.0, 0x8000000000000000},
      {-0.0, 0x0000000000000000},
      {1.0, 0xBFF0000000000000},
      {positiveInfinity(), 0xFFF0000000000000},
      {notANumber(), 0x7FF8000000000000},
      {std::numeric_limits<double>::denorm_min(), 0x8000000000000001},
  };
  for (const auto& c : cases) EXPECT_EQ(hexOf(negateDouble(c.x)), hex(c.bits)) << hexOf(c.x);
}

// x = roundRatio(n, d) is the nearest binary64 to v = n/d, ties to even: v
// lies between the midpoints to x's neighbours, and on a midpoint only when
// x is even. Infinity stands for 2^1024 beyond the largest finite value.
void expectNearest(const mpz_class& n, const mpz_class& d) {
  const double x = roundRatio(n, d);
  mpq_class v(n, d);
  // The two-argument constructor does not reduce the fraction, and GMP's rational arithmetic and
  // comparisons require canonical form.
  v.canonicalize();
  const mpq_class limit(two(1024) - two(970));  // midpoint to 2^1024
  if (std::isinf(x)) {
    // The midpoint itself belongs to infinity, because the largest finite value has an odd
    // significand; hence "at least" and not "above".
    ASSERT_GE(v, limit) << n << "/" << d;
    return;
  }
  // The conversion from double is exact, so no rounding enters the check. It needs a finite x,
  // which the return above ensures.
  const mpq_class X(x);
  const double up = std::nextafter(x, positiveInfinity());
  // Above the largest finite value nextafter gives infinity, which no rational can hold; 2^1024
  // takes its place as the next value on the same spacing.
  const mpq_class hi = std::isinf(up) ? mpq_class(two(1024)) : mpq_class(up);
  const bool even = (bitsOf(x) & 1) == 0;
  const mpq_class midHi = (X + hi) / 2;
  ASSERT_TRUE(v < midHi || (v == midHi && even)) << n << "/" << d << " -> " << hexOf(x);
  // The midpoints are found separately because the spacing changes at a power of two: below 1.0 it
  // is half of that above. For x = 0 there is no lower side to check, as the sweep passes positive
  // ratios.
  if (x > 0) {
    const mpq_class midLo = (X + mpq_class(std::nextafter(x, 0.0))) / 2;
    ASSERT_TRUE(v > midLo || (v == midLo && even)) << n << "/" << d << " -> " << hexOf(x);
  }
}

TEST(RoundRatio, RandomSweepIsNearest) {
#ifdef TEMPCONV_SANITIZED
  constexpr int count = 3000;
#else
  constexpr int count = 30000;
#endif
  std::mt19937_64 rng(0x5EED0005);
  // GMP has its own generator for the long operands, seeded alike, so a failing round can be
  // repeated with both sources in step.
  gmp_randclass gmp(gmp_randinit_default);
  gmp.seed(0x5EED0005);
  for (int i = 0; i < count; ++i) {
    mpz_class n;
    mpz_class d;
    switch (i % 3) {
      case 0:  // any ratio, exponents from below the subnormals to overflow
        // The random bits may all be zero; adding 1 keeps n positive here and prevents a zero
        // denominator on the next line.
        n = gmp.get_z_bits(1 + rng() % 1200) + 1;
        d = gmp.get_z_bits(1 + rng() % 1200) + 1;
        break;
      case 1:  // a power-of-two denominator
        n = gmp.get_z_bits(1 + rng() % 1200) + 1;
        d = two(rng() % 1200);
        break;
      default: {  // 54 significant bits: an exact tie wherever it is normal
        // An odd factor m placed in both n and d cancels in value but usually keeps d from being a
        // power of two, which sends exact ties through the general division.
        const mpz_class m = 2 * gmp.get_z_bits(40) + 1;
        // Adding 2^52 to 52 random bits gives a full 53-bit significand s, and 2s + 1 is then an
        // odd 54-bit number, exactly halfway between 2s and 2s + 2.
        n = (2 * (gmp.get_z_bits(52) + two(52)) + 1) * m;
        d = two(rng() % 1200) * m;
        // Half of the rounds are scaled up, so that ties also occur at large magnitudes and past
        // the overflow limit; the rest lie lower, down into the subnormals.
        if (rng() % 2) n *= two(rng() % 1100);
        break;
      }
    }
    expectNearest(n, d);
  }
}

}  // namespace
}  // namespace tc::numbers
