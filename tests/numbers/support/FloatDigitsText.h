// Test helpers: doubles from their bits, and shortest digits as readable text.
#pragma once

#include <bit>
#include <cstdint>
#include <string>

#include "numbers/FloatDigits.h"

namespace tc::numbers::testing {

inline double fromBits(std::uint64_t bits) { return std::bit_cast<double>(bits); }
inline std::uint64_t toBits(double x) { return std::bit_cast<std::uint64_t>(x); }

// "9999999999999999e23": the digit string, then the exponent.
inline std::string digitsText(const FloatDigits& fd) {
  std::string text;
  for (int i = 0; i < fd.count; ++i) text += static_cast<char>('0' + fd.digits[static_cast<std::size_t>(i)]);
  return text + "e" + std::to_string(fd.exponent);
}

}  // namespace tc::numbers::testing
