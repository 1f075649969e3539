// Digits d1..dn and exponent e stand for 0.d1..dn * 10^e. Fixed notation puts
// the point after e digits (padding with zeros, and "0" for an empty
// fraction); exponent notation writes d1.d2..dn (d1.0 for one digit) and e-1.
#include "numbers/FormatRealFloat.h"

#include <bit>
#include <cassert>
#include <cstdint>

#include "numbers/FloatToDigits.h"
#include "numbers/ShowSignedInt.h"

namespace tc::numbers {
namespace {

constexpr std::uint64_t exponentMask = 0x7FF0000000000000;
constexpr std::uint64_t fractionMask = 0x000FFFFFFFFFFFFF;

// The longest text with its minus sign: "-d.dddddddddddddddde-ddd".
constexpr std::size_t longestText = 24;

}  // namespace

std::u32string formatRealFloatAlt(FFFormat format, double x) {
  const auto bits = std::bit_cast<std::uint64_t>(x);
  // 2.-3. Not-a-number (any sign bit, any payload), then +Infinity.
  if ((bits & exponentMask) == exponentMask) return (bits & fractionMask) != 0 ? U"NaN" : U"Infinity";
  assert(!(x < 0.0) && bits != 0x8000000000000000);

  // 4. Digits and exponent.
  const FloatDigits fd = floatToDigits(10, x);
  const auto digit = [&fd](int i) { return intToDigit(fd.digits[static_cast<std::size_t>(i)]); };
  const int n = fd.count;
  const std::int64_t e = fd.exponent;

  // Room for the sign step's minus too, so that prepending it never reallocates.
  std::u32string text;
  text.reserve(longestText);

  // 5. Notation.
  const bool exponentNotation = format == FFFormat::FFExponent || (format == FFFormat::FFGeneric && (e < 0 || e > 7));
  if (exponentNotation) {
    text += digit(0);
    text += U'.';
    if (n == 1) {
      text += U'0';
    } else {
      for (int i = 1; i < n; ++i) text += digit(i);
    }
    text += U'e';
    // 6. Exponent text of e - 1.
    text += showSignedInt(0, e - 1);
  } else if (e <= 0) {
    text += U"0.";
    text.append(static_cast<std::size_t>(-e), U'0');
    for (int i = 0; i < n; ++i) text += digit(i);
  } else {
    // Integer part of exactly e characters, then a fraction of at least one.
    for (std::int64_t i = 0; i < e; ++i) text += i < n ? digit(static_cast<int>(i)) : U'0';
    text += U'.';
    if (e >= n) {
      text += U'0';
    } else {
      for (auto i = static_cast<int>(e); i < n; ++i) text += digit(i);
    }
  }
  return text;
}

std::u32string showFloat(double x) { return formatRealFloatAlt(FFFormat::FFGeneric, x); }

}  // namespace tc::numbers
