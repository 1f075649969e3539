// The shortest digits of a binary64 value: decimal digits d1 .. dn and an
// exponent k, standing for the number 0.d1d2..dn * 10^k.
#pragma once

#include <array>
#include <cassert>
#include <cstdint>

namespace tc::numbers {

struct FloatDigits {
  // A binary64 value never needs more: 10^16 > 2^53, so the 17-digit decimal
  // nearest to x is closer than a quarter of x's smallest neighbour gap.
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
