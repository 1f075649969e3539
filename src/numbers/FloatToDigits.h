// Shortest digits of a binary64 value by free-format digit generation in
// exact integer arithmetic, excluding both ends of the rounding interval and
// settling an exact tie on the larger digit. A 128-bit path runs first where
// its quantities fit; the exact path with GMP integers is the reference.
#pragma once

#include <cstdint>

#include <gmpxx.h>

#include "numbers/FloatDigits.h"

namespace tc::numbers {

// x = f0 * 2^e0 with 2^52 <= f0 < 2^53, for subnormal x too.
// Precondition: x is finite and not zero.
struct DecodedDouble {
  mpz_class f0;
  std::int64_t e0;
};
DecodedDouble decodeDoubleInteger(double x);

// Of all decimals strictly inside x's rounding interval, a shortest one; of
// those the nearest to x, and of two equally near the larger; the digits are
// decimal. Precondition: x is +0.0, -0.0 or positive and finite.
// Never fails; its only effect is filling entries of the power tables.
FloatDigits floatToDigits(double x);

// The same result from the exact GMP path alone (the reference).
FloatDigits floatToDigitsExact(double x);

}  // namespace tc::numbers
