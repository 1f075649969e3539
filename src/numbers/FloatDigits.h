// The shortest digits of a binary64 value: decimal digits d1 .. dn and an
// exponent k, standing for the number 0.d1d2..dn * 10^k.
#pragma once

#include <array>
#include <cassert>
#include <cstdint>

namespace tc::numbers {

struct FloatDigits {
  // A binary64 value never needs more: as 10^(k-1) < H, 17-digit decimals are
  // spaced below H / 10^16, so the one nearest to x is within H * 5e-17 of it,
  // less than x * 2^-54, the smallest half-gap relative to x; it lies strictly
  // inside the rounding interval and generation stops at digit 17 at the latest.
  static constexpr int maxDigits = 17;

  // Invariant: digits[0 .. count) hold d1 .. dn, each 0..9; the rest are 0.
  // Zero is the single digit 0 with exponent 0; otherwise d1 != 0, dn != 0.
  std::array<std::uint8_t, maxDigits> digits{};
  int count = 0;
  std::int64_t exponent = 0;

  void append(std::uint8_t digit) {
    assert(count < maxDigits && digit <= 9);
    digits[static_cast<std::size_t>(count++)] = digit;
  }

  friend bool operator==(const FloatDigits&, const FloatDigits&) = default;
};

}  // namespace tc::numbers
