// The properties of one binary64 value that the number targets check: its
// result text is a well-formed number text that reads back to the same bits
// (any not-a-number to a not-a-number), and the fast digit path either
// declines or gives exactly the exact path's digits.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "FuzzCheck.h"
#include "numbers/FloatToDigits.h"
#include "numbers/FloatToDigitsFast.h"
#include "numbers/ReadIO.h"
#include "numbers/Show.h"
#include "process/failure/IOException.h"

namespace tc::fuzz {

inline std::string bitsOf(double x) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "0x%016llX",
                static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(x)));
  return buf;
}

inline std::string digitsText(const numbers::FloatDigits& d) {
  std::string s;
  for (int i = 0; i < d.count; ++i) s.push_back(static_cast<char>('0' + d.digits[i]));
  return s + " e" + std::to_string(d.exponent);
}

// Only the characters a result text may hold: digits, "-", ".", "e", and the
// words; never empty, at most 24 characters (a negative value with 17 digits
// and a three-digit negative exponent).
inline bool wellFormedResultText(const std::u32string& s) {
  if (s.empty() || s.size() > 24) return false;
  if (s == U"NaN" || s == U"Infinity" || s == U"-Infinity") return true;
  for (char32_t c : s) {
    if (!((c >= U'0' && c <= U'9') || c == U'-' || c == U'.' || c == U'e')) return false;
  }
  return true;
}

inline void checkValue(double x) {
  // 1. The result text and its reading.
  const std::u32string text = numbers::show(x);
  if (!wellFormedResultText(text)) {
    fail("the result text is a number text", bitsOf(x) + " shows as " + showCodePoints(text));
  }
  double back = 0;
  try {
    back = numbers::readIO(text);
  } catch (const process::IOException&) {
    fail("the result text reads back", bitsOf(x) + " shows as " + showCodePoints(text));
  }
  const bool same = std::isnan(x) ? std::isnan(back)
                                  : std::bit_cast<std::uint64_t>(back) ==
                                        std::bit_cast<std::uint64_t>(x);
  if (!same) {
    fail("the result text reads back to the same bits",
         bitsOf(x) + " shows as " + showCodePoints(text) + ", which reads as " + bitsOf(back));
  }

  // 2. The fast digit path against the exact one, on the magnitude.
  if (!std::isfinite(x)) return;
  const double a = std::fabs(x);
  const numbers::FloatDigits exact = numbers::floatToDigitsExact(a);
  if (const auto fast = numbers::floatToDigitsFast(a); fast && *fast != exact) {
    fail("the fast digit path agrees with the exact one",
         bitsOf(a) + ": fast " + digitsText(*fast) + ", exact " + digitsText(exact));
  }
}

}  // namespace tc::fuzz
