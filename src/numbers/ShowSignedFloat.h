// The sign step of the result text: a minus sign for values below zero and
// for negative zero, never for not-a-number.
#pragma once

#include <string>

namespace tc::numbers {

// The text of a value that the sign step hands on: not-a-number, +Infinity,
// +0.0 or positive and finite.
using MagnitudeFormatter = std::u32string (*)(double);

// "-" and showMagnitude(-x) when x < 0 by ordered comparison or x is -0.0,
// else showMagnitude(x); -x flips the sign bit only. The text is never put in
// parentheses.
std::u32string showSignedFloat(MagnitudeFormatter showMagnitude, double x);

}  // namespace tc::numbers
