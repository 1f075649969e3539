// Binary64 assembly from its fields: sign bit 63, biased exponent bits 52..62
// (bias 1023; 0 for subnormals), fraction bits 0..51.
#include "numbers/Binary64.h"

#include <bit>
#include <cassert>
#include <limits>

namespace tc::numbers {
namespace {

constexpr std::uint64_t kSignBit = std::uint64_t{1} << 63;
constexpr std::uint64_t kFractionMask = (std::uint64_t{1} << 52) - 1;

}  // namespace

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
  assert(q <= (std::uint64_t{1} << 53) && e >= -1074);
  if (q == 0) return 0.0;
  const std::int64_t b = std::bit_width(q);  // 1..54
  const std::int64_t top = e + b - 1;        // exponent of the leading bit
  if (top >= 1024) return positiveInfinity();
  std::uint64_t bits;
  if (top >= -1022) {
    // Normal: the leading bit moves to bit 52 (for q = 2^53 the dropped bit is 0).
    const std::uint64_t m = b <= 53 ? q << (53 - b) : q >> (b - 53);
    bits = (static_cast<std::uint64_t>(top + 1023) << 52) | (m & kFractionMask);
  } else {
    // Subnormal: q * 2^e = (q << (e + 1074)) * 2^-1074, and top < -1022
    // keeps the shifted q below 2^52.
    bits = q << (e + 1074);
  }
  return std::bit_cast<double>(bits);
}

}  // namespace tc::numbers
