// Digits d1..dn and exponent e stand for 0.d1..dn * 10^e. Fixed notation puts
// the point after e digits (padding with zeros, and "0" for an empty
// fraction); exponent notation writes d1.d2..dn (d1.0 for one digit) and e-1.
#include "numbers/FormatRealFloat.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cstdint>

#include "numbers/Binary64.h"
#include "numbers/FloatToDigits.h"
#include "numbers/ShowSignedInt.h"

namespace tc::numbers {
namespace {

// The longest layout: fixed notation of the smallest subnormal, "0.", 323
// zeros and its digit; every exponent layout has at most 17 + 3 + 20.
constexpr std::size_t longestLayout = 2 + 323 + FloatDigits::maxDigits;

}  // namespace

std::u32string formatRealFloatAlt(FFFormat format, double x) {
  const auto bits = std::bit_cast<std::uint64_t>(x);
  // Not-a-number (any sign bit, any payload), then +Infinity.
  if ((bits & kExponentMask) == kExponentMask) return (bits & kFractionMask) != 0 ? U"NaN" : U"Infinity";
  assert(!(x < 0.0) && bits != kSignBit);

  // Digits and exponent; the characters are written to a local buffer and
  // the text is allocated once at the end.
  const FloatDigits fd = floatToDigits(x);
  const int n = fd.count;
  const std::int64_t e = fd.exponent;
  std::array<char32_t, longestLayout> buffer;
  char32_t* out = buffer.data();
  const auto putDigits = [&](int from, int to) {
    for (int i = from; i < to; ++i) *out++ = intToDigit(fd.digits[static_cast<std::size_t>(i)]);
  };

  // The notation: FFGeneric takes exponent notation outside 0 <= e <= 7.
  const bool exponentNotation = format == FFFormat::FFExponent || (format == FFFormat::FFGeneric && (e < 0 || e > 7));
  if (exponentNotation) {
    putDigits(0, 1);
    *out++ = U'.';
    if (n == 1) {
      *out++ = U'0';
    } else {
      putDigits(1, n);
    }
    *out++ = U'e';
    // The exponent text of e - 1.
    for (char32_t c : showSignedInt(e - 1)) *out++ = c;
  } else if (e <= 0) {
    *out++ = U'0';
    *out++ = U'.';
    out = std::fill_n(out, -e, U'0');
    putDigits(0, n);
  } else {
    // Integer part of exactly e characters, then a fraction of at least one.
    const int integerDigits = static_cast<int>(std::min<std::int64_t>(e, n));
    putDigits(0, integerDigits);
    out = std::fill_n(out, e - integerDigits, U'0');
    *out++ = U'.';
    if (e >= n) {
      *out++ = U'0';
    } else {
      putDigits(integerDigits, n);
    }
  }

  // Room for the sign step's minus too, so that prepending it never reallocates.
  const auto length = static_cast<std::size_t>(out - buffer.data());
  std::u32string text;
  text.reserve(length + 1);
  text.append(buffer.data(), length);
  return text;
}

std::u32string showFloat(double x) { return formatRealFloatAlt(FFFormat::FFGeneric, x); }

}  // namespace tc::numbers
