// The fast path against the exact path: uniform random finite bit patterns,
// every binary exponent with its extreme mantissas (the decline boundaries),
// random values inside the window where the fast path works, and typical
// conversion results. Wherever the fast path accepts, the results must agree.
#include "numbers/FloatToDigitsFast.h"

#include <cmath>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <random>

#include <gtest/gtest.h>

#include "TemperatureConversion.h"
#include "numbers/FloatToDigits.h"
#include "numbers/support/FloatDigitsText.h"

namespace tc::numbers {
namespace {

using testing::digitsText;
using testing::fromBits;

#ifdef TEMPCONV_SANITIZED
constexpr int sweepFactor = 1;
#else
constexpr int sweepFactor = 10;
#endif

// Counts of one sweep; a mismatch is reported with the bits of the value.
struct Tally {
  long accepted = 0;
  long declined = 0;
};

void compare(std::uint64_t bits, Tally& tally) {
  const double x = fromBits(bits);
  const auto fast = floatToDigitsFast(x);
  if (!fast) {
    ++tally.declined;
    return;
  }
  ++tally.accepted;
  const FloatDigits exact = floatToDigitsExact(x);
  if (!(*fast == exact)) {
    ADD_FAILURE() << std::hex << "bits 0x" << bits << ": fast " << digitsText(*fast) << ", exact "
                  << digitsText(exact);
  }
}

TEST(FloatToDigitsFast, AgreesWithExactOnRandomBitPatterns) {
  std::mt19937_64 random(0x5EED);
  Tally tally;
  for (int i = 0; i < sweepFactor * 1'000'000; ++i) {
    std::uint64_t bits = random() & 0x7FFFFFFFFFFFFFFF;  // the digits see only magnitudes
    if ((bits >> 52) == 0x7FF) bits &= 0x3FFFFFFFFFFFFFFF;  // keep it finite
    compare(bits, tally);
  }
  std::printf("random bit patterns: %ld accepted, %ld declined\n", tally.accepted, tally.declined);
  EXPECT_GT(tally.accepted, 0);
}

TEST(FloatToDigitsFast, AgreesWithExactAtEveryBinaryExponent) {
  std::mt19937_64 random(0xB1A5);
  Tally tally;
  for (std::uint64_t biased = 0; biased < 0x7FF; ++biased) {
    for (std::uint64_t fraction : {std::uint64_t{0}, std::uint64_t{1}, (std::uint64_t{1} << 52) - 1,
                                   random() & ((std::uint64_t{1} << 52) - 1)}) {
      compare(biased << 52 | fraction, tally);
    }
  }
  EXPECT_GT(tally.accepted, 0);
}

TEST(FloatToDigitsFast, AgreesWithExactInsideItsWindow) {
  // Biased exponents 953 .. 1143 (e from -122 to 68) are where it may accept.
  std::mt19937_64 random(0x3141);
  std::uniform_int_distribution<std::uint64_t> biased(953, 1143);
  Tally tally;
  for (int i = 0; i < sweepFactor * 30'000; ++i) {
    compare(biased(random) << 52 | (random() & ((std::uint64_t{1} << 52) - 1)), tally);
  }
  EXPECT_GT(tally.accepted, tally.declined);
}

TEST(FloatToDigitsFast, AcceptsEveryTypicalConversionResult) {
  // Integers and one-decimal replies from -1000 to 1000: all their results
  // except zero lie far inside the window, so none may be declined.
  Tally tally;
  for (int tenths = -10000; tenths <= 10000; ++tenths) {
    for (double f : {static_cast<double>(tenths) / 10.0, static_cast<double>(tenths / 10)}) {
      const double celsius = std::fabs(TemperatureConversion::convert(f));
      compare(std::bit_cast<std::uint64_t>(celsius), tally);
    }
  }
  EXPECT_EQ(tally.declined, 0);
}

}  // namespace
}  // namespace tc::numbers
