// Rounding an exact ratio of unbounded integers to the nearest binary64.
#pragma once

#include <gmpxx.h>

namespace tc::numbers {

// The binary64 nearest to n/d, ties to even, subnormals included; +Infinity
// from (2 - 2^-53) * 2^1023 upward, +0.0 up to 2^-1075.
// Precondition: n > 0 and d > 0.
double roundRatio(const mpz_class& n, const mpz_class& d);

// The binary64 nearest to n/d for a numerator of any sign: d = 0 gives NaN
// (n = 0) or an infinity of n's sign; n = 0 gives +0.0; n < 0 gives the
// negation of the rounding of -n/d. Precondition: d >= 0.
double rationalToDouble(const mpz_class& n, const mpz_class& d);

}  // namespace tc::numbers
