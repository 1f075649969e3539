// Which lines the reply grammar accepts, and the accepted token of each:
// tables of named lines, then depth and length without limit.
#include <optional>
#include <string>
#include <variant>

#include <gtest/gtest.h>

#include "numbers/ReplyGrammar.h"
#include "numbers/support/ReplyText.h"

namespace tc::numbers {
namespace {

using testing::u32;

// The commas keep values above 9 readable: 0x1e5 gives "1,14,5", which without them could also be
// 1,1,4,5. to_string takes the digit as an integer, whereas streaming a uint8_t would print a
// character.
std::string digitList(const Digits& digits) {
  std::string out;
  for (std::uint8_t d : digits) {
    if (!out.empty()) out += ',';
    out += std::to_string(d);
  }
  return out;
}

// Canonical text of an accepted token: "-" for the minus flag, then
//   "dec I[.F][eE]" with the digit characters as written and E in base 10,
//   "base16 d,d,d" or "base8 d,d" with the digit values,
//   "ident W".
std::string describe(const std::optional<AcceptedToken>& token) {
  // Giving refusal a text of its own lets acceptance and content be checked with one string
  // comparison, and a failing row prints what was accepted.
  if (!token) return "refused";
  std::string out = token->minus ? "-" : "";
  if (const auto* word = std::get_if<lexeme::Ident>(&token->lexeme)) {
    out += "ident ";
    // The characters are narrowed one by one, which keeps the ASCII words of these tables intact.
    out.append(word->text.begin(), word->text.end());
    return out;
  }
  // If the lexeme were neither a word nor a number, std::get would throw and fail the test, so an
  // unexpected kind of token cannot slip by as some text.
  const Number& n = std::get<lexeme::Number>(token->lexeme).value;
  if (const auto* based = std::get_if<MkNumber>(&n)) {
    out += "base";
    out += std::to_string(based->base);
    out += ' ';
    out += digitList(based->digits);
    return out;
  }
  const auto& d = std::get<MkDecimal>(n);
  out += "dec ";
  // Digits are held as values 0 to 9, not as characters, so '0' is added back. Printing them
  // singly keeps leading zeros visible: "007" must not come out as 7.
  for (std::uint8_t x : d.integerDigits) out += static_cast<char>('0' + x);
  // A missing fraction differs from one made of zeros: "5" prints no point, "5.0" prints ".0".
  if (d.fractionDigits) {
    out += '.';
    for (std::uint8_t x : *d.fractionDigits) out += static_cast<char>('0' + x);
  }
  // The exponent is a number rather than a digit list, so its spelling is lost: "1e+2" and "1E2"
  // both print "e2", and "e0000000005" prints "e5".
  if (d.exponent) {
    out += 'e';
    out += d.exponent->get_str();
  }
  return out;
}

struct Case {
  const char* name;
  std::u32string line;
  const char* token;
};

TEST(AcceptReply, AcceptedLines) {
  const Case cases[] = {
      // Decimals: digits kept as written.
      {"integer", U"212", "dec 212"},
      {"fraction", U"98.6", "dec 98.6"},
      {"leading zeros kept", U"007", "dec 007"},
      {"trailing fraction zeros kept", U"007.50", "dec 007.50"},
      {"exponent with plus", U"1e+2", "dec 1e2"},
      {"capital E", U"1E2", "dec 1e2"},
      {"negative exponent", U"1e-5", "dec 1e-5"},
      {"exponent leading zeros", U"1e0000000005", "dec 1e5"},
      {"e after 0 is no base letter", U"0e5", "dec 0e5"},
      {"twenty-nine exponent", U"1e99999999999999999999", "dec 1e99999999999999999999"},
      // Based integers.
      {"hex e is a digit", U"0x1e5", "base16 1,14,5"},
      {"hex capital X", U"0X20", "base16 2,0"},
      {"octal", U"0o40", "base8 4,0"},
      {"octal capital O", U"0O17", "base8 1,7"},
      {"hex mixed case", U"0xFf", "base16 15,15"},
      {"hex leading zeros kept", U"0x007", "base16 0,0,7"},
      // Words.
      {"NaN", U"NaN", "ident NaN"},
      {"Infinity", U"Infinity", "ident Infinity"},
      {"minus NaN", U"-NaN", "-ident NaN"},
      {"minus Infinity", U"-Infinity", "-ident Infinity"},
      // Minus sign and white space.
      {"minus hex", U"-0x10", "-base16 1,0"},
      {"minus", U"-5", "-dec 5"},
      {"minus blank", U"- 5", "-dec 5"},
      {"minus no-break space", U"-\u00A05", "-dec 5"},
      {"blanks around", U"  5  ", "dec 5"},
      {"trailing CR", U"5\r", "dec 5"},
      {"ideographic spaces", U"\u30005\u3000", "dec 5"},
      {"thin space", U"\u20095", "dec 5"},
      {"VT and FF", U"\v5\f", "dec 5"},
      // Parentheses.
      {"minus inside parens", U"(-5)", "-dec 5"},
      {"double parens", U"((-5))", "-dec 5"},
      {"blanks everywhere", U" ( - 5 ) ", "-dec 5"},
      {"tabs everywhere", U"\t(\t-\t5\t)\t", "-dec 5"},
      {"parens without sign", U"((5))", "dec 5"},
      {"parens around word", U"( Infinity )", "ident Infinity"},
  };
  for (const Case& c : cases) EXPECT_EQ(describe(acceptReply(c.line)), c.token) << c.name;
}

TEST(AcceptReply, RefusedLines) {
  // Many of these lines begin with something acceptable, such as "1 000", "5abc" or "(5))", so the
  // grammar must account for the line to its end. A minus belongs directly to the number: "(-5)"
  // is accepted above, but "-(40)" and "(-(5))" are refused here. The NUL row passes a length
  // because a plain literal would end at the NUL and leave a valid "5".
  struct Refused {
    const char* name;
    std::u32string line;
  } const cases[] = {
      {"empty", U""},
      {"blanks only", U"   "},
      {"CR only", U"\r"},
      {"plus is no sign", U"+40"},
      {"double minus", U"--5"},
      {"minus plus", U"-+5"},
      {"minus point", U"-.5"},
      {"minus en dash", U"-\u20135"},
      {"two minus signs", U"- -5"},
      {"trailing minus", U"5 -"},
      {"minus outside parens", U"-(40)"},
      {"minus blank paren", U"- (5)"},
      {"minus between parens", U"(-(5))"},
      {"nan", U"nan"},
      {"NAN", U"NAN"},
      {"inf", U"inf"},
      {"infinity", U"infinity"},
      {"NaN1", U"NaN1"},
      {"NaNa", U"NaNa"},
      {"Infinity apostrophe", U"Infinity'"},
      {"NaN combining mark", U"NaN\u0301"},
      {"leading point", U".5"},
      {"trailing point", U"5."},
      {"point before e", U"1.e5"},
      {"bare e", U"12e"},
      {"e plus", U"1e+"},
      {"fraction exponent", U"5e3.5"},
      {"two points", U"1.5.3"},
      {"digit group blank", U"1 000"},
      {"point blank", U"1. 5"},
      {"underscore", U"1_000"},
      {"letters after", U"5abc"},
      {"0x alone", U"0x"},
      {"0X alone", U"0X"},
      {"octal digit 8", U"0o8"},
      {"hex then g", U"0x1g"},
      {"hex float", U"0x1.8p3"},
      {"octal then e", U"0o17e2"},
      {"double zero x", U"00x10"},
      {"binary", U"0b101"},
      {"open only", U"(5"},
      {"close only", U"5)"},
      {"one close too many", U"(5))"},
      {"empty parens", U"()"},
      {"blank parens", U"( )"},
      {"comma after", U"5,"},
      {"brackets", U"[5]"},
      {"apostrophes", U"'5'"},
      {"quotation marks", U"\"5\""},
      {"NEL is no space", U"\u00855"},
      {"Mongolian vowel separator", U"\u180E5"},
      {"line separator", U"\u20285"},
      {"file separator", U"\u001C5"},
      {"zero-width space", U"5\u200B"},
      {"NUL after", std::u32string(U"5\0", 2)},
      {"Arabic-Indic five", U"\u0665"},
      {"fullwidth five", U"\uFF15"},
      {"superscript two", U"\u00B2"},
      {"beyond Unicode", std::u32string{char32_t{0xFFFFFFFF}, U'5'}},
  };
  for (const Refused& c : cases) EXPECT_EQ(describe(acceptReply(c.line)), "refused") << c.name;
}

// Separate counts for the two sides allow unbalanced lines to be built as easily as balanced ones.
std::u32string nested(std::size_t open, std::u32string_view inner, std::size_t close) {
  return std::u32string(open, U'(') + std::u32string(inner) + std::u32string(close, U')');
}

TEST(AcceptReply, AnyDepthOfParentheses) {
  // At this depth, a parser making one nested call for each parenthesis could exhaust the stack,
  // so the count must not depend on recursion.
  constexpr std::size_t depth = 1'000'000;
  EXPECT_EQ(describe(acceptReply(nested(depth, U"-5", depth))), "-dec 5");
  // One parenthesis too few or too many can be noticed only after nearly the whole line has been
  // read, so these rows check that the count is exact at full depth.
  EXPECT_EQ(describe(acceptReply(nested(depth, U"5", depth - 1))), "refused");
  EXPECT_EQ(describe(acceptReply(nested(depth - 1, U"5", depth))), "refused");
  EXPECT_EQ(describe(acceptReply(nested(depth, U"", depth))), "refused");
  EXPECT_EQ(describe(acceptReply(std::u32string(depth, U'('))), "refused");
  EXPECT_EQ(describe(acceptReply(std::u32string(depth, U')'))), "refused");
}

TEST(AcceptReply, NoLimitOnLength) {
  // A million blanks, or digits, show that no fixed buffer or recursion per character limits the
  // line.
  const std::u32string spaces(1'000'000, U' ');
  const std::u32string digits(1'000'000, U'7');
  EXPECT_EQ(describe(acceptReply(spaces + U"5" + spaces)), "dec 5");
  EXPECT_EQ(describe(acceptReply(spaces)), "refused");
  const auto token = acceptReply(U"0." + digits + U"e-" + digits);
  // The check must be fatal, because the next line reads through the token.
  ASSERT_TRUE(token);
  const auto& d = std::get<MkDecimal>(std::get<lexeme::Number>(token->lexeme).value);
  EXPECT_EQ(d.fractionDigits->size(), digits.size());
  // The exponent is compared as a big integer with its sign. A million digits fit no built-in
  // type, so a clamped or wrapped exponent would differ here.
  EXPECT_EQ(*d.exponent, -mpz_class(std::string(digits.size(), '7')));
  // The refusal hangs on the last character, after a million valid digits; a parser that settled
  // for the longest valid start would accept it.
  EXPECT_EQ(describe(acceptReply(digits + U"x")), "refused");
}

}  // namespace
}  // namespace tc::numbers
