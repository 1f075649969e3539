// Exact non-negative ratios in lowest terms, as the value of a reply makes
// them: whole numbers, and decimal fractions M / 10^k.
#pragma once

#include <cstdint>

#include <gmpxx.h>

namespace tc::numbers {

// Invariant: gcd(numerator, denominator) = 1 and denominator > 0; zero is 0/1.
struct Ratio {
  mpz_class numerator;
  mpz_class denominator;
};

// n / 1. Precondition: n >= 0.
Ratio wholeRatio(mpz_class n);

// M / 10^k in lowest terms. The common divisor of M and 10^k is 2^a * 5^b
// with a, b <= k; it is found from the trailing zero bits of M and a bounded
// removal of factors 5, never by a general greatest common divisor.
// Precondition: M >= 0.
Ratio decimalRatio(mpz_class M, std::uint64_t k);

}  // namespace tc::numbers
