// Digits are produced least significant first into a small buffer, from the
// magnitude as an unsigned value so that the most negative integer is exact.
#include "numbers/ShowSignedInt.h"

#include <array>

namespace tc::numbers {

std::u32string showSignedInt(std::int64_t n) {
  std::array<char32_t, 20> buffer{};  // 19 digits of 2^63 and a minus sign
  auto end = buffer.end();
  auto begin = end;
  // |n| in unsigned arithmetic: 0 - n wraps to the magnitude even for INT64_MIN.
  std::uint64_t magnitude = n < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
  do {
    *--begin = intToDigit(static_cast<int>(magnitude % 10));
    magnitude /= 10;
  } while (magnitude != 0);
  if (n < 0) *--begin = U'-';
  return std::u32string(begin, end);
}

}  // namespace tc::numbers
