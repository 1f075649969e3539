// The exact ratio of a number token, the range pre-check on both sides of
// its bounds, and the words that have no value.
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "numbers/Binary64.h"
#include "numbers/ReplyGrammar.h"
#include "numbers/ReplyValue.h"
#include "numbers/support/ReplyText.h"

namespace tc::numbers {
namespace {

using testing::hex;
using testing::u32;

// The Number token of a reply the grammar accepts.
Number numberOf(const std::string& reply) {
  // The sign is lost here: it sits in the token's minus flag, not in the Number. A reply that
  // yields a word instead of a number makes std::get throw.
  const std::optional<AcceptedToken> token = acceptReply(u32(reply));
  EXPECT_TRUE(token) << reply;
  return std::get<lexeme::Number>(token->lexeme).value;
}

// Numerator and denominator are printed as stored, so the comparisons also demand lowest terms:
// 98.6 must come out as 493/5, not 986/10.
std::string show(const std::optional<Ratio>& r) {
  if (!r) return "none";
  return r->numerator.get_str() + "/" + r->denominator.get_str();
}

TEST(NumberToRational, ExactValues) {
  const struct {
    const char* reply;
    const char* ratio;
  } cases[] = {
      {"98.6", "493/5"},   {"0.5", "1/2"},      {"1e+2", "100/1"},   {"100", "100/1"},
      {"1.5e-3", "3/2000"}, {"0.0", "0/1"},     {"0.000e5", "0/1"},  {"12e-3", "3/250"},
      {"2.50e1", "25/1"},  {"007.50", "15/2"},  {"0x1F", "31/1"},    {"0o17", "15/1"},
      {"0.125", "1/8"},    {"1e-1", "1/10"},    {"5e-1", "1/2"},     {"120e-3", "3/25"},
  };
  for (const auto& c : cases) EXPECT_EQ(show(numberToRational(numberOf(c.reply))), c.ratio) << c.reply;
}

TEST(NumberToRangedRational, PreCheckBounds) {
  const std::string zeros2000(2000, '0');
  const struct {
    const char* name;
    std::string reply;
    const char* outcome;  // "none", "0/1", or "exact" (the ratio of numberToRational)
  } cases[] = {
      {"s = 1027 kept", "1e1026", "exact"},
      {"s = 1028 too large", "1e1027", "none"},
      {"s = 1028 by integer digits", "10e1026", "none"},
      {"leading integer zeros do not count", "0010e1025", "exact"},
      {"s = 1028 by fraction zeros", "0.001e1030", "none"},
      {"s = 1027 by fraction zeros", "0.001e1029", "exact"},
      {"s = -1024 kept", "1e-1025", "exact"},
      {"s = -1025 zero", "1e-1026", "0/1"},
      {"s = -1024 by fraction zeros", "0.01e-1023", "exact"},
      {"s = -1025 by fraction zeros", "0.01e-1024", "0/1"},
      {"zero digits, huge exponent", "0e99999999999999999999", "0/1"},
      {"zero fraction, huge negative exponent", "0.000e-99999999999999999999", "0/1"},
      {"huge exponent", "1e99999999999999999999", "none"},
      {"huge negative exponent", "1e-99999999999999999999", "0/1"},
      {"beyond int64", "1e9223372036854775808", "none"},
      {"long fraction offsets the exponent", "0." + zeros2000 + "1e2028", "exact"},
      {"no exponent: no pre-check", "1" + zeros2000, "exact"},
      {"based integer: no pre-check", "0x" + std::string(300, 'F'), "exact"},
  };
  for (const auto& c : cases) {
    const Number n = numberOf(c.reply);
    // Only the chosen arm runs, so numberToRational is not asked to build the enormous power of
    // ten of a huge-exponent row.
    const std::string expected = std::string(c.outcome) == "exact" ? show(numberToRational(n))
                                                                  : std::string(c.outcome);
    // The bounds are the minimum and maximum exponent of binary64 as std::numeric_limits gives
    // them.
    EXPECT_EQ(show(numberToRangedRational(-1021, 1024, n)), expected) << c.name;
  }
}

TEST(ConvertFrac, WordsAndLexemesWithoutValue) {
  const struct {
    const char* name;
    Lexeme lexeme;
    // Empty means that the lexeme must have no value; the words count only in the exact spellings
    // Infinity and NaN.
    std::optional<std::uint64_t> bits;
  } cases[] = {
      {"Infinity", lexeme::Ident{U"Infinity"}, 0x7FF0000000000000},
      {"NaN", lexeme::Ident{U"NaN"}, 0xFFF8000000000000},
      {"nan", lexeme::Ident{U"nan"}, std::nullopt},
      {"Inf", lexeme::Ident{U"Inf"}, std::nullopt},
      {"infinity", lexeme::Ident{U"infinity"}, std::nullopt},
  };
  for (const auto& c : cases) {
    const std::optional<double> v = convertFrac(c.lexeme);
    EXPECT_EQ(v.has_value(), c.bits.has_value()) << c.name;
    // Both must be present before either is read; if just one is, the check above has already
    // reported it.
    if (v && c.bits) {
      EXPECT_EQ(hex(bitsOf(*v)), hex(*c.bits)) << c.name;
    }
  }
  // The minus flag does not give a value to a lexeme without one.
  EXPECT_FALSE(readNumber(AcceptedToken{.lexeme = lexeme::Ident{U"inf"}, .minus = true}));
}

}  // namespace
}  // namespace tc::numbers
