// The value of an accepted reply token: the exact ratio of a number, its
// range pre-check, and its rounding to binary64; the words "Infinity" and
// "NaN"; the minus sign applied after the rounding.
#pragma once

#include <cstdint>
#include <optional>

#include "numbers/Lexeme.h"
#include "numbers/Ratio.h"

namespace tc::numbers {

// The binary64 of the token's lexeme, negated (sign bit flipped) when the
// minus flag is set; nothing for a word without a value.
std::optional<double> readNumber(const AcceptedToken& token);

// Ident "Infinity" -> +Infinity, Ident "NaN" -> NaN (0.0 / 0.0), a Number ->
// its ratio rounded (+Infinity when the pre-check gives no ratio); every other
// word -> nothing.
std::optional<double> convertFrac(const Lexeme& lexeme);

// The exact value of n, except that a decimal with an exponent whose first
// significant digit stands at s = p + E gives no ratio (too large) for
// s > pos + 3 and zero for s < neg - 3.
std::optional<Ratio> numberToRangedRational(std::int64_t neg, std::int64_t pos, const Number& n);

// The exact value of n; the work grows with the magnitude of a decimal's
// exponent. Precondition: that exponent lies within +-2^62 (after the range
// pre-check it is within the reply's length plus 1028).
Ratio numberToRational(const Number& n);

// The decimal I.f1...fm times 10^x: mantissa M = I * 10^m + f1...fm, exponent
// x - m, read as M * 10^(x - m). Precondition: |x| <= 2^62.
Ratio fracExp(std::int64_t x, const Digits& integerDigits, const Digits& fractionDigits);

}  // namespace tc::numbers
