// Value side of a reply: the lexeme's exact ratio, through the range pre-check
// for decimals with an exponent (so an exponent of any size costs a few
// comparisons), rounded once by rationalToDouble; the sign comes last, as a
// flip of the sign bit.
#include "numbers/ReplyValue.h"

#include <algorithm>
#include <cassert>
#include <utility>

#include "numbers/Mpz64.h"
#include "numbers/Binary64.h"
#include "numbers/RoundRatio.h"
#include "numbers/ValInteger.h"
#include "process/failure/Interrupt.h"

namespace tc::numbers {
namespace {

// Bound of the exponents that the exact value works with: far beyond the
// reach of any reply that passes the pre-check, far within int64.
[[maybe_unused]] constexpr std::int64_t kExponentBound = std::int64_t{1} << 62;

// M * 10^x as a ratio: a whole number for x >= 0, else reduced.
Ratio scaledByTen(mpz_class M, std::int64_t x) {
  process::checkInterrupt();
  if (x == 0) return wholeRatio(std::move(M));
  if (x > 0) {
    mpz_class power;
    mpz_ui_pow_ui(power.get_mpz_t(), 10, static_cast<unsigned long>(x));
    return wholeRatio(M * power);
  }
  return decimalRatio(std::move(M), static_cast<std::uint64_t>(-x));
}

std::int64_t exponentValue(const MkDecimal& n) {
  if (!n.exponent) return 0;
  assert(*n.exponent <= kExponentBound && *n.exponent >= -kExponentBound);
  return mpzToI64(*n.exponent);
}

bool allZero(const Digits& digits) {
  return std::all_of(digits.begin(), digits.end(), [](std::uint8_t d) { return d == 0; });
}

}  // namespace

Ratio fracExp(std::int64_t x, const Digits& integerDigits, const Digits& fractionDigits) {
  assert(x <= kExponentBound && x >= -kExponentBound);
  // Folding f1..fm one at a time (M = 10M + fj, x = x - 1) gives the
  // integer of the digits I f1...fm and x - m; reading that digit string in
  // one pass gives the same M without m long multiplications.
  Digits all;
  all.reserve(integerDigits.size() + fractionDigits.size());
  all.insert(all.end(), integerDigits.begin(), integerDigits.end());
  all.insert(all.end(), fractionDigits.begin(), fractionDigits.end());
  mpz_class M = valInteger(10, all);
  return scaledByTen(std::move(M), x - static_cast<std::int64_t>(fractionDigits.size()));
}

Ratio numberToRational(const Number& n) {
  // A based integer: N / 1.
  if (const auto* based = std::get_if<MkNumber>(&n)) {
    return wholeRatio(valInteger(based->base, based->digits));
  }
  // A decimal: I * 10^E, or with fraction digits through fracExp.
  const auto& decimal = std::get<MkDecimal>(n);
  const std::int64_t E = exponentValue(decimal);
  if (decimal.fractionDigits) return fracExp(E, decimal.integerDigits, *decimal.fractionDigits);
  mpz_class I = valInteger(10, decimal.integerDigits);
  return scaledByTen(std::move(I), E);
}

std::optional<Ratio> numberToRangedRational(std::int64_t neg, std::int64_t pos, const Number& n) {
  // A based integer, or a decimal without exponent: the exact ratio.
  const auto* decimal = std::get_if<MkDecimal>(&n);
  if (decimal == nullptr || !decimal->exponent) return numberToRational(n);

  // Only zero digits: zero, whatever the exponent.
  const Digits& integer = decimal->integerDigits;
  const Digits* fraction = decimal->fractionDigits ? &*decimal->fractionDigits : nullptr;
  const auto firstInteger = std::find_if(integer.begin(), integer.end(),
                                         [](std::uint8_t d) { return d != 0; });
  if (firstInteger == integer.end() && (fraction == nullptr || allZero(*fraction))) {
    return Ratio{0, 1};
  }

  // Position p of the first nonzero digit: 10^(p-1) <= digits < 10^p.
  std::int64_t p;
  if (firstInteger != integer.end()) {
    p = integer.end() - firstInteger;
  } else {
    const auto firstFraction = std::find_if(fraction->begin(), fraction->end(),
                                            [](std::uint8_t d) { return d != 0; });
    p = -(firstFraction - fraction->begin());
  }

  // s = p + E exactly; p is bounded by the reply's length, E is not.
  mpz_class s = *decimal->exponent;
  s += mpzFromI64(p);

  // Beyond the format: at least 10^(pos+3) rounds to +Infinity, below
  // 10^(neg-4) rounds to zero.
  if (s > mpzFromI64(pos + 3)) return std::nullopt;
  if (s < mpzFromI64(neg - 3)) return Ratio{0, 1};
  return numberToRational(n);
}

std::optional<double> convertFrac(const Lexeme& lexeme) {
  if (const auto* word = std::get_if<lexeme::Ident>(&lexeme)) {
    if (word->text == U"Infinity") return positiveInfinity();
    if (word->text == U"NaN") return notANumber();
    return std::nullopt;
  }
  const Number& number = std::get<lexeme::Number>(lexeme).value;
  const std::optional<Ratio> r =
      numberToRangedRational(kMinExpFractionSignificand, kMaxExpFractionSignificand, number);
  if (!r) return positiveInfinity();
  return rationalToDouble(r->numerator, r->denominator);
}

std::optional<double> readNumber(const AcceptedToken& token) {
  std::optional<double> value = convertFrac(token.lexeme);
  if (value && token.minus) *value = negateDouble(*value);
  return value;
}

}  // namespace tc::numbers
