// Decimal text of a signed integer and of a single digit, ASCII only.
#pragma once

#include <cassert>
#include <cstdint>
#include <string>

namespace tc::numbers {

// The character of digit value d: '0' + d. Precondition: 0 <= d <= 9.
inline char32_t intToDigit(int d) {
  assert(d >= 0 && d <= 9);
  return static_cast<char32_t>(U'0' + d);
}

// A minus sign when n < 0, then the digits of |n| without leading zeros;
// never a plus sign, padding or parentheses.
std::u32string showSignedInt(std::int64_t n);

}  // namespace tc::numbers
