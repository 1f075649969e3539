// An ordered comparison is false for every not-a-number, so a not-a-number
// with its sign bit set is handed on unchanged; -0.0 is recognised by its bits.
#include "numbers/ShowSignedFloat.h"

#include <bit>
#include <cstdint>

#include "numbers/Binary64.h"

namespace tc::numbers {

std::u32string showSignedFloat(MagnitudeFormatter showMagnitude, double x) {
  constexpr std::uint64_t negativeZero = kSignBit;  // the sign bit alone
  if (x < 0.0 || std::bit_cast<std::uint64_t>(x) == negativeZero) {
    std::u32string text = showMagnitude(-x);
    text.insert(text.begin(), U'-');
    return text;
  }
  return showMagnitude(x);
}

}  // namespace tc::numbers
