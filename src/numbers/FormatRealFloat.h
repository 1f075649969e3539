// The text of a binary64 magnitude: "NaN", "Infinity", or its shortest digits
// in fixed or exponent notation.
#pragma once

#include <string>

namespace tc::numbers {

// FFGeneric picks FFFixed for decimal exponents 0 <= e <= 7 (0.1 <= x < 10^7
// and zero), FFExponent otherwise.
enum class FFFormat { FFExponent, FFFixed, FFGeneric };

// Precondition: x is not-a-number (either sign bit), +Infinity, +0.0 or
// positive and finite; the sign step has handled everything else.
std::u32string formatRealFloatAlt(FFFormat format, double x);

// formatRealFloatAlt with FFGeneric: the magnitude formatter of `show`.
std::u32string showFloat(double x);

}  // namespace tc::numbers
