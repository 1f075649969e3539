// Decimal fractions in lowest terms: named reductions, multiplicities of 2
// and 5 below, at and above the power of ten, and a sweep checked against
// the general greatest common divisor.
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "numbers/Ratio.h"

namespace tc::numbers {
namespace {

// The denominator is written even when it is 1, so a whole number reads "12/1" and the text pins
// down both fields, including that they are reduced.
std::string show(const Ratio& r) { return r.numerator.get_str() + "/" + r.denominator.get_str(); }

mpz_class pow(unsigned long base, unsigned long e) {
  mpz_class p;
  mpz_ui_pow_ui(p.get_mpz_t(), base, e);
  return p;
}

TEST(DecimalRatio, LowestTerms) {
  // Each row stands for M/10^k. For M = 1024 and k = 3, 2^10/(2^3 * 5^3) leaves 2^7/5^3 = 128/125:
  // the twos run out in the denominator and the fives stay. With 5^37/10^100 it is the numerator
  // that shrinks to 1, leaving 5^63 * 2^100 below.
  struct Case {
    const char* name;
    mpz_class M;
    std::uint64_t k;
    std::string ratio;
  } const cases[] = {
      {"98.6", 986, 1, "493/5"},
      {"0.5", 5, 1, "1/2"},
      {"1.5e-3", 15, 4, "3/2000"},
      {"0.0", 0, 1, "0/1"},
      {"k = 0", 12, 0, "12/1"},
      {"whole 100.00", 10000, 2, "100/1"},
      {"no common factor", 7, 3, "7/1000"},
      {"twos beyond k", 1024, 3, "128/125"},
      {"fives beyond k", pow(5, 40), 7, pow(5, 33).get_str() + "/128"},
      {"fives below k", pow(5, 37), 100,
       "1/" + mpz_class(pow(5, 63) * pow(2, 100)).get_str()},
      {"fives exactly k", pow(5, 64) * 3, 64, "3/" + pow(2, 64).get_str()},
      {"both beyond k", pow(10, 5000) * 7, 4000, mpz_class(pow(10, 1000) * 7).get_str() + "/1"},
  };
  for (const Case& c : cases) EXPECT_EQ(show(decimalRatio(c.M, c.k)), c.ratio) << c.name;
}

TEST(DecimalRatio, SweepAgainstGcd) {
  std::mt19937_64 rng(0x5EED0001);
  for (int i = 0; i < 3000; ++i) {
    // Multiplicities up to 69 against k up to 79 put the twos and the fives, independently, below,
    // at and above k. The fixed seed makes a failing round repeatable.
    const unsigned long a = rng() % 70;
    const unsigned long b = rng() % 70;
    const std::uint64_t k = rng() % 80;
    // Adding 1 keeps M above zero; the random factor may bring further twos and fives of its own.
    mpz_class M = pow(2, a) * pow(5, b) * static_cast<unsigned long>(rng() % 100000 + 1);
    const Ratio r = decimalRatio(M, k);
    mpz_class g;
    mpz_gcd(g.get_mpz_t(), r.numerator.get_mpz_t(), r.denominator.get_mpz_t());
    // Two checks settle the result: a common divisor of 1 proves lowest terms, and the cross
    // product proves the value without leaving the integers. Either alone would let a wrong ratio
    // pass, such as 986/10 or 1/1 for 98.6.
    ASSERT_EQ(g, 1) << M << "/10^" << k;
    ASSERT_EQ(r.numerator * pow(10, k), M * r.denominator) << M << "/10^" << k;
  }
}

}  // namespace
}  // namespace tc::numbers
