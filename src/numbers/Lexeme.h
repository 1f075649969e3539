// The tokens of a reply line: `Number` (a based integer or a decimal, with its
// digit values and exponent exactly as written), `Lexeme` (a tagged value of
// seven kinds) and the accepted token that the reply grammar hands to the
// value side: a number lexeme and the minus flag.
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

// The seven kinds of lexeme with their payloads. The reply grammar makes only
// `Number` and `Ident` lexemes; every other kind gets no value.
namespace lexeme {
struct Char {
  char32_t value;
};
struct String {
  std::u32string text;
};
struct Punc {
  std::u32string text;
};
struct Ident {
  std::u32string text;
};
struct Symbol {
  std::u32string text;
};
struct Number {
  numbers::Number value;
};
struct EOF_ {};  // the end of the line; EOF itself is a macro of <cstdio>
}  // namespace lexeme

using Lexeme = std::variant<lexeme::Char, lexeme::String, lexeme::Punc, lexeme::Ident,
                            lexeme::Symbol, lexeme::Number, lexeme::EOF_>;

// What the reply grammar accepts: the number lexeme (a `Number` lexeme, or an
// `Ident` lexeme "NaN" or "Infinity") and whether a lone minus sign stood
// before it.
struct AcceptedToken {
  Lexeme lexeme;
  bool minus = false;
};

}  // namespace tc::numbers
