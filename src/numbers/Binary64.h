// The binary64 format: the constants of its layout and exponent range, the
// one place that defines them; its special values, negation by the sign bit,
// and the exact assembly of q * 2^e.
#pragma once

#include <cstdint>

namespace tc::numbers {

// Layout: sign bit 63, biased exponent field E in bits 52..62, fraction field
// F in bits 0..51. E = 1..2046 holds the normal value (2^52 + F) * 2^(E - 1075),
// E = 0 the subnormal value F * 2^-1074 (and zero), and E = 2047 (all ones)
// an infinity (F = 0) or not-a-number (F != 0).
inline constexpr int kFractionBits = 52;
inline constexpr std::int64_t kSignificandBits = kFractionBits + 1;  // with the hidden bit
inline constexpr std::int64_t kExponentBias = 1023;
inline constexpr std::uint64_t kSignBit = std::uint64_t{1} << 63;
inline constexpr std::uint64_t kHiddenBit = std::uint64_t{1} << kFractionBits;
inline constexpr std::uint64_t kFractionMask = kHiddenBit - 1;
inline constexpr std::uint64_t kBiasedExponentAllOnes = 0x7FF;
inline constexpr std::uint64_t kExponentMask = kBiasedExponentAllOnes << kFractionBits;

// The exponent range in the two forms of a positive finite value x.
//
// Fraction significand, x = m * 2^e with 0.5 <= m < 1: e runs from
// kMinExpFractionSignificand for the normal values (the smallest normal value
// is 0.5 * 2^-1021 = 2^-1022) up to kMaxExpFractionSignificand (every finite
// value is below 2^1024).
inline constexpr std::int64_t kMinExpFractionSignificand = -1021;
inline constexpr std::int64_t kMaxExpFractionSignificand = 1024;

// Integer significand, x = f * 2^e with f an integer below 2^53: every value
// has such a form with e >= kMinExpIntegerSignificand, the exponent of the
// smallest subnormal value 2^-1074 and the spacing of all subnormal values and
// of the smallest normal binade. It is the least exponent with a fraction
// significand less the 53 significand bits: 0.5 * 2^-1021 = 2^52 * 2^-1074.
inline constexpr std::int64_t kMinExpIntegerSignificand = kMinExpFractionSignificand - kSignificandBits;
static_assert(kMinExpIntegerSignificand == -1074);
// The field E = 1 and the subnormal field E = 0 share that spacing:
// 1 - kExponentBias - kFractionBits = -1074.
static_assert(kMinExpIntegerSignificand == 1 - kExponentBias - kFractionBits);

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
