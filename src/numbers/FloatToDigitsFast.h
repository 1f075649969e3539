// The shortest-digits algorithm on 64- and 128-bit integers, for the values
// whose working quantities provably fit (roughly 2^-69 < x < 5 * 10^36).
// Contract: the result is certainly the exact path's result, or it declines.
#pragma once

#include <optional>

#include "numbers/FloatDigits.h"

namespace tc::numbers {

// The digits of x (+0.0, -0.0 or positive and finite, precondition), exactly
// as floatToDigitsExact gives them; std::nullopt when a quantity might not fit.
std::optional<FloatDigits> floatToDigitsFast(double x);

}  // namespace tc::numbers
