// The tokens of a reply line: `Number` (a based integer or a decimal, with its
// digit values and exponent exactly as written), `Lexeme` (a number or an
// identifier, the two kinds of token that can stand for a value) and the
// accepted token that the reply grammar hands to the value side: a number
// lexeme and the minus flag.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <gmpxx.h>

namespace tc::numbers {

// Digit values, most significant first; each is below its base.
using Digits = std::vector<std::uint8_t>;

// An integer written in base 8 or 16 (after "0o", "0O", "0x", "0X").
// Invariant: base is 8 or 16; digits holds at least one digit, leading zeros kept.
struct MkNumber {
  unsigned base = 16;
  Digits digits;
};

// A decimal: integerDigits (at least one, leading zeros kept), fractionDigits
// (absent, or at least one, trailing zeros kept), exponent (absent, or the
// signed value of the exponent digits, of any magnitude).
struct MkDecimal {
  Digits integerDigits;
  std::optional<Digits> fractionDigits;
  std::optional<mpz_class> exponent;
};

using Number = std::variant<MkNumber, MkDecimal>;

// The kinds of lexeme that the reply grammar hands on, with their payloads.
// The grammar recognises the reply directly, so the tokens it refuses (the
// minus sign, punctuation, character and string literals, the end of the
// line) are never built; it makes an `Ident` only of "NaN" and "Infinity".
namespace lexeme {
struct Ident {
  std::u32string text;
};
struct Number {
  numbers::Number value;
};
}  // namespace lexeme

using Lexeme = std::variant<lexeme::Ident, lexeme::Number>;

// What the reply grammar accepts: the number lexeme (a `Number` lexeme, or an
// `Ident` lexeme "NaN" or "Infinity") and whether a lone minus sign stood
// before it.
struct AcceptedToken {
  Lexeme lexeme;
  bool minus = false;
};

}  // namespace tc::numbers
