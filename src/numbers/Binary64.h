// The binary64 format as the reply value needs it: its constants, its special
// values, negation by the sign bit, and the exact assembly of q * 2^e.
#pragma once

#include <cstdint>

namespace tc::numbers {

// Least exponent with the significand taken in [0.5, 1), and significand bits;
// kMinExp - kMantDigits = -1074 is the exponent of the smallest subnormal.
constexpr std::int64_t kMinExp = -1021;
constexpr std::int64_t kMantDigits = 53;

std::uint64_t bitsOf(double x) noexcept;

// +Infinity, 1.0 / 0.0 (bits 0x7FF0000000000000).
double positiveInfinity() noexcept;

// Not-a-number as the processor's arithmetic gives it for 0.0 / 0.0 (on
// x86-64 the default quiet NaN, bits 0xFFF8000000000000), computed at run
// time so that no compile-time folding chooses another pattern.
double notANumber() noexcept;

// The same bits with the sign bit flipped: -(+0.0) is -0.0, and a NaN's sign
// flips too. Not 0 - x.
double negateDouble(double x) noexcept;

// q * 2^e, formed exactly; +Infinity when it is 2^1024 or more.
// Precondition: q <= 2^53, e >= -1074, and q * 2^e is a binary64 value or at
// least 2^1024 (q has at most 53 significant bits, or q = 2^53).
double scaledDouble(std::uint64_t q, std::int64_t e) noexcept;

}  // namespace tc::numbers
