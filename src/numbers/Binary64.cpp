// Binary64 assembly from its fields: the sign bit, the biased exponent field
// (0 for subnormals) and the fraction field of the layout in Binary64.h.
#include "numbers/Binary64.h"

#include <bit>
#include <cassert>
#include <limits>

namespace tc::numbers {

std::uint64_t bitsOf(double x) noexcept { return std::bit_cast<std::uint64_t>(x); }

double positiveInfinity() noexcept { return std::numeric_limits<double>::infinity(); }

double notANumber() noexcept {
  volatile double zero = 0.0;
  return zero / zero;
}

double negateDouble(double x) noexcept {
  return std::bit_cast<double>(std::bit_cast<std::uint64_t>(x) ^ kSignBit);
}

double scaledDouble(std::uint64_t q, std::int64_t e) noexcept {
  assert(q <= (kHiddenBit << 1) && e >= kMinExpIntegerSignificand);
  if (q == 0) return 0.0;
  const std::int64_t b = std::bit_width(q);  // 1..54
  // The exponent of the leading bit: 2^top <= q * 2^e < 2^(top + 1), so
  // top + 1 is the exponent of q * 2^e with a fraction significand.
  const std::int64_t top = e + b - 1;
  if (top + 1 > kMaxExpFractionSignificand) return positiveInfinity();
  std::uint64_t bits;
  if (top + 1 >= kMinExpFractionSignificand) {
    // Normal: the leading bit moves to bit 52 (for q = 2^53 the dropped bit is 0).
    const std::uint64_t m = b <= kSignificandBits ? q << (kSignificandBits - b) : q >> (b - kSignificandBits);
    bits = (static_cast<std::uint64_t>(top + kExponentBias) << kFractionBits) | (m & kFractionMask);
  } else {
    // Subnormal: q * 2^e = (q << (e + 1074)) * 2^-1074, and top < -1022
    // keeps the shifted q below 2^52.
    bits = q << (e - kMinExpIntegerSignificand);
  }
  return std::bit_cast<double>(bits);
}

}  // namespace tc::numbers
