// The reply grammar recognised directly in one left-to-right pass:
//   1. count the opening parentheses (with white space around them);
//   2. read the optional lone minus sign and the number lexeme;
//   3. expect as many closing parentheses, each after white space;
//   4. expect only white space to the end of the line.
// Scanning loops take a pending interrupt every few thousand code points.
#include "numbers/ReplyGrammar.h"

#include <algorithm>
#include <cstddef>

#include "numbers/CharClasses.h"
#include "numbers/ValInteger.h"
#include "process/failure/Interrupt.h"

namespace tc::numbers {
namespace {

// Code points scanned between two interrupt checks.
constexpr std::size_t kInterruptStride = 4096;

// Stands for "past the end of the line"; matches no class and no character
// that the grammar compares with.
constexpr char32_t kNone = 0xFFFFFFFF;

// The value of c as a digit of base 8, 10 or 16, or -1. ASCII digits only.
int digitValue(char32_t c, unsigned base) {
  int v = -1;
  if (c >= U'0' && c <= U'9') {
    v = static_cast<int>(c - U'0');
  } else if (base == 16 && c >= U'a' && c <= U'f') {
    v = static_cast<int>(c - U'a') + 10;
  } else if (base == 16 && c >= U'A' && c <= U'F') {
    v = static_cast<int>(c - U'A') + 10;
  }
  return v < static_cast<int>(base) ? v : -1;
}

class Scanner {
 public:
  explicit Scanner(std::u32string_view line) : line_(line) {}

  bool atEnd() const { return pos_ == line_.size(); }
  char32_t peek(std::size_t ahead = 0) const {
    return ahead < line_.size() - pos_ ? line_[pos_ + ahead] : kNone;
  }
  void advance(std::size_t n = 1) { pos_ += n; }
  bool startsWith(std::u32string_view word) const {
    return line_.substr(pos_).starts_with(word);
  }

  // skipSpaces: past every code point for which isSpace holds.
  void skipSpaces() {
    while (!atEnd()) {
      const std::size_t stop = std::min(line_.size(), pos_ + kInterruptStride);
      while (pos_ < stop && isSpace(line_[pos_])) ++pos_;
      if (pos_ < stop) return;
      process::checkInterrupt();
    }
  }

  // The longest run of digits of `base` from here, appended as digit values:
  // first the run's end, then its values in one pass.
  void takeDigits(Digits& out, unsigned base) {
    const std::size_t first = pos_;
    while (!atEnd()) {
      const std::size_t stop = std::min(line_.size(), pos_ + kInterruptStride);
      if (base == 10) skipDecimalBlocks(stop);
      while (pos_ < stop && digitValue(line_[pos_], base) >= 0) ++pos_;
      if (pos_ < stop) break;
      process::checkInterrupt();
    }
    const std::size_t start = out.size();
    out.resize(start + (pos_ - first));
    std::uint8_t* to = out.data() + start;
    if (base == 10) {
      for (std::size_t i = first; i < pos_; ++i) *to++ = static_cast<std::uint8_t>(line_[i] - U'0');
    } else {
      for (std::size_t i = first; i < pos_; ++i) *to++ = static_cast<std::uint8_t>(digitValue(line_[i], base));
    }
  }

  // Moves past whole blocks of kBlock decimal digits before `stop`. The
  // test of a block has no branch per code point: with d = c - '0' (mod
  // 2^32), c is a digit exactly when d and d + 6 are both below 16.
  void skipDecimalBlocks(std::size_t stop) {
    constexpr std::size_t kBlock = 16;
    while (stop - pos_ >= kBlock) {
      const char32_t* c = line_.data() + pos_;
      std::uint32_t bits = 0;
      for (std::size_t i = 0; i < kBlock; ++i) {
        const std::uint32_t d = static_cast<std::uint32_t>(c[i]) - U'0';
        bits |= d | (d + 6);
      }
      if ((bits & ~std::uint32_t{15}) != 0) return;
      pos_ += kBlock;
    }
  }

  // Number lexeme at an ASCII digit: a based integer when "0x"/"0X"/"0o"/"0O"
  // is followed by a digit of the base, else the longest decimal.
  Number lexNumber() {
    if (peek() == U'0') {
      const char32_t letter = peek(1);
      const unsigned base = (letter == U'x' || letter == U'X')   ? 16
                            : (letter == U'o' || letter == U'O') ? 8
                                                                 : 0;
      if (base != 0 && digitValue(peek(2), base) >= 0) {
        advance(2);
        MkNumber based{base, {}};
        takeDigits(based.digits, base);
        return based;
      }
    }
    MkDecimal decimal;
    takeDigits(decimal.integerDigits, 10);
    // A fraction only when "." is directly followed by a digit.
    if (peek() == U'.' && digitValue(peek(1), 10) >= 0) {
      advance();
      takeDigits(decimal.fractionDigits.emplace(), 10);
    }
    // An exponent only when "e"/"E", then an optional sign, then a digit.
    if (peek() == U'e' || peek() == U'E') {
      const char32_t sign = peek(1);
      const std::size_t signLength = (sign == U'+' || sign == U'-') ? 1 : 0;
      if (digitValue(peek(1 + signLength), 10) >= 0) {
        advance(1 + signLength);
        Digits exponentDigits;
        takeDigits(exponentDigits, 10);
        mpz_class E = valInteger(10, exponentDigits);
        if (sign == U'-') E = -E;
        decimal.exponent = std::move(E);
      }
    }
    return decimal;
  }

  // readNumber, syntax side: an optional lone "-" and white space, then a
  // number lexeme or one of the words. "-" directly before another symbol
  // character, "(", a second "-" or anything but a number refuses here.
  std::optional<AcceptedToken> readNumber() {
    bool minus = false;
    if (peek() == U'-') {
      advance();
      minus = true;
      skipSpaces();
    }
    if (digitValue(peek(), 10) >= 0) return AcceptedToken{lexeme::Number{lexNumber()}, minus};
    // A word is the whole identifier only if no identifier character
    // follows; the caller's check of the rest refuses any such character.
    for (std::u32string_view word : {std::u32string_view(U"NaN"), std::u32string_view(U"Infinity")}) {
      if (startsWith(word)) {
        advance(word.size());
        return AcceptedToken{lexeme::Ident{std::u32string(word)}, minus};
      }
    }
    return std::nullopt;
  }

 private:
  std::u32string_view line_;
  std::size_t pos_ = 0;
};

}  // namespace

std::optional<AcceptedToken> acceptReply(std::u32string_view line) {
  Scanner s(line);

  // 1. Opening parentheses, each after white space; only their count matters.
  std::size_t depth = 0;
  for (;;) {
    s.skipSpaces();
    if (s.peek() != U'(') break;
    s.advance();
    if (++depth % kInterruptStride == 0) process::checkInterrupt();
  }

  // 2. The signed number.
  std::optional<AcceptedToken> token = s.readNumber();
  if (!token) return std::nullopt;

  // 3. As many closing parentheses, each after white space.
  for (std::size_t closed = 0; closed < depth; ++closed) {
    s.skipSpaces();
    if (s.peek() != U')') return std::nullopt;
    s.advance();
    if ((closed + 1) % kInterruptStride == 0) process::checkInterrupt();
  }

  // 4. White space only, to the end of the line.
  s.skipSpaces();
  if (!s.atEnd()) return std::nullopt;
  return token;
}

}  // namespace tc::numbers
