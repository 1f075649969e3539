// The result text of a binary64 value.
#pragma once

#include <string>

namespace tc::numbers {

// Shortest digits strictly inside the rounding interval; fixed notation for
// zero and 0.1 <= |x| < 10^7, else exponent notation; "NaN", "Infinity",
// "-Infinity", "-0.0".
std::u32string show(double x);

}  // namespace tc::numbers
