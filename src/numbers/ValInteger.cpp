// Digits to an unbounded integer. Up to 40 digits: a fold from the left,
// value * B + digit. More: pad an odd count with a leading 0, combine
// adjacent pairs (a, b) into a * B + b, square the base, and repeat on the
// half-length sequence. The pairing keeps the operands of each level of equal
// size, so the long multiplications form a balanced tree.
//
// The pairing levels whose combined digits fit in 64 bits run in machine
// words, and a sequence of at most 40 such words is folded. Once the values
// outgrow a word, the pairing goes on down to a single value instead of
// folding the last 40 or fewer: each of those holds about 1/40 of the number,
// and folding them costs several times the balanced pairs (for 10^6 digits,
// 114 ms against 22 ms for all the levels before). The value is the same.
#include "numbers/ValInteger.h"

#include <cassert>
#include <cstddef>
#include <utility>
#include <vector>

#include "numbers/Mpz64.h"
#include "process/Interrupt.h"

namespace tc::numbers {
namespace {

// Digit counts up to this are folded directly.
constexpr std::size_t kFoldLimit = 40;

// A level may pair in machine words while B * B < 2^64, that is B < 2^32:
// then a * B + b <= (B - 1) * B + (B - 1) = B * B - 1.
constexpr std::uint64_t kWordPairLimit = std::uint64_t{1} << 32;

template <class Digit>
mpz_class foldLeft(const mpz_class& base, std::span<const Digit> digits) {
  mpz_class value = 0;
  for (const Digit& d : digits) {
    value *= base;
    mpzAddU64(value.get_mpz_t(), value.get_mpz_t(), d);
  }
  return value;
}

// One pairing level in place: the new sequence of (k + 1) / 2 values in base
// B * B. With k odd the first pair is (0, v[0]), so new[0] = v[0] and
// new[j] = v[2j-1] * B + v[2j]; with k even new[j] = v[2j] * B + v[2j+1].
// Slot j is written only after slots up to 2j - 1 >= j have been read.
void pairWords(std::vector<std::uint64_t>& v, std::uint64_t B) {
  const std::size_t k = v.size();
  const std::size_t odd = k % 2;
  const std::size_t half = (k + 1) / 2;
  for (std::size_t j = odd; j < half; ++j) {
    const std::size_t a = 2 * j - odd;
    v[j] = v[a] * B + v[a + 1];
  }
  v.resize(half);
}

void pairBig(std::vector<mpz_class>& v, const mpz_class& B) {
  const std::size_t k = v.size();
  const std::size_t odd = k % 2;
  const std::size_t half = (k + 1) / 2;
  for (std::size_t j = odd; j < half; ++j) {
    const std::size_t a = 2 * j - odd;
    mpz_mul(v[j].get_mpz_t(), v[a].get_mpz_t(), B.get_mpz_t());
    mpz_add(v[j].get_mpz_t(), v[j].get_mpz_t(), v[a + 1].get_mpz_t());
    process::checkInterrupt();
  }
  v.resize(half);
}

}  // namespace

mpz_class valInteger(unsigned base, std::span<const std::uint8_t> digits) {
  assert(base >= 2 && base <= 16);
  // 1. No digit, or one.
  if (digits.empty()) return 0;
  if (digits.size() == 1) return digits[0];

  // 2. A short sequence: fold from the left.
  if (digits.size() <= kFoldLimit) return foldLeft<std::uint8_t>(mpz_class(base), digits);

  // 3. Pairing levels in machine words while the combined digits fit.
  std::vector<std::uint64_t> words(digits.begin(), digits.end());
  std::uint64_t B = base;
  while (words.size() > kFoldLimit && B < kWordPairLimit) {
    pairWords(words, B);
    B *= B;
    process::checkInterrupt();
  }
  const mpz_class wordBase = mpzFromU64(B);
  if (words.size() <= kFoldLimit) return foldLeft<std::uint64_t>(wordBase, words);

  //    Further levels in GMP integers, down to one value; the base is
  //    squared only for a level that follows. The first of them is made
  //    straight from the word pairs, as in pairWords.
  const std::size_t odd = words.size() % 2;
  std::vector<mpz_class> big((words.size() + 1) / 2);
  if (odd != 0) mpzSetU64(big[0].get_mpz_t(), words[0]);
  for (std::size_t j = odd; j < big.size(); ++j) {
    const std::size_t a = 2 * j - odd;
    mpz_ptr z = big[j].get_mpz_t();
    mpzSetU64(z, words[a]);
    mpzMulU64(z, z, B);
    mpzAddU64(z, z, words[a + 1]);
  }
  std::vector<std::uint64_t>().swap(words);
  mpz_class bigBase = wordBase * wordBase;
  while (big.size() > 1) {
    pairBig(big, bigBase);
    if (big.size() > 1) bigBase *= bigBase;
    process::checkInterrupt();
  }
  return std::move(big[0]);
}

}  // namespace tc::numbers
