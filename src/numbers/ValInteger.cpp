// Digits to an unbounded integer. Up to 40 digits: a fold from the left,
// value * B + digit. More: pad an odd count with a leading 0, combine
// adjacent pairs (a, b) into a * B + b, square the base, and repeat on the
// half-length sequence. The pairing keeps the operands of each level of equal
// size, so the long multiplications form a balanced tree.
//
// The pairing levels whose combined values fit in 128 bits run in machine
// words, all at once: after L levels the values are the digits cut into
// groups of 2^L from the right (the first group padded with zeros in front),
// so each is read from its digits directly (decimal digits eight to a
// 64-bit step). A sequence of at most 40 such words is folded; else their
// pairs are formed in four limbs from 64-bit partial products. Once the
// values outgrow 128 bits, the pairing goes on down to a single value instead
// of folding the last 40 or fewer: each of those holds about 1/40 of the
// number, and folding them costs several times the balanced pairs (for 10^6
// digits, 114 ms against 22 ms for all the levels before). The value is the
// same.
//
// In GMP integers each base is held as B = Bo * 2^t with Bo odd, so a * B is
// the shorter product a * Bo shifted left by t bits; a decimal base 10^n has
// n trailing zero bits, which drops about 30% of its length. Each level's
// values are written into integers allocated once at their final size.
//
// valInteger in five steps: 1. no digit, or one; 2. up to 40 digits, the
// fold; 3. the pairing levels in 128-bit words while the values fit, then a
// fold of at most 40 words; 4. the first level beyond the words, pairs of
// words in four limbs; 5. the further levels in GMP integers.
#include "numbers/ValInteger.h"

#include <bit>
#include <cassert>
#include <cstddef>
#include <cstring>
#include <utility>
#include <vector>

#include "process/failure/Interrupt.h"

namespace tc::numbers {
namespace {

__extension__ typedef unsigned __int128 u128;

static_assert(GMP_NUMB_BITS == 64 && GMP_NAIL_BITS == 0, "a 128-bit word is two GMP limbs");

// Digit counts up to this are folded directly.
constexpr std::size_t kFoldLimit = 40;

// A level may pair in 128-bit words while B < 2^64: then
// a * B + b <= (B - 1) * B + (B - 1) = B * B - 1 < 2^128.
constexpr u128 kWordPairLimit = u128{1} << 64;

// Views a 128-bit word as a read-only GMP integer over `limbs`, which must
// outlive the view.
mpz_srcptr wordView(mpz_t view, mp_limb_t (&limbs)[2], u128 w) {
  limbs[0] = static_cast<mp_limb_t>(w);
  limbs[1] = static_cast<mp_limb_t>(w >> 64);
  return mpz_roinit_n(view, limbs, 2);
}

// The value of digits[first, last) in `base`; it must be below 2^64.
std::uint64_t foldWord(std::span<const std::uint8_t> digits, std::ptrdiff_t first,
                       std::ptrdiff_t last, std::uint64_t base) {
  std::uint64_t v = 0;
  for (std::ptrdiff_t i = first; i < last; ++i) v = v * base + digits[static_cast<std::size_t>(i)];
  return v;
}

// The value of the 8 decimal digits at p, by three pairing steps inside one
// 64-bit word: with the first digit in the lowest byte, multiplying by
// 10 * 2^8 + 1 puts 10a + b of each digit pair (a, b) in the byte of b;
// shifting down and masking keeps those, and 100 * 2^16 + 1 and
// 10^4 * 2^32 + 1 do the same for pairs of pairs and of quads. No lane
// overflows: 99 < 2^8, 9999 < 2^16.
std::uint64_t eightDecimalDigits(const std::uint8_t* p) {
  std::uint64_t v;
  std::memcpy(&v, p, sizeof v);
  if constexpr (std::endian::native != std::endian::little) v = __builtin_bswap64(v);
  v = (v * (10 * (std::uint64_t{1} << 8) + 1)) >> 8;
  v = ((v & 0x00FF00FF00FF00FF) * (100 * (std::uint64_t{1} << 16) + 1)) >> 16;
  v = ((v & 0x0000FFFF0000FFFF) * (10000 * (std::uint64_t{1} << 32) + 1)) >> 32;
  return v;
}

// a * B + b for a, b, B below 2^128: four limbs, least significant first,
// from the four 64 x 64-bit partial products. Every column sum below stays
// under 2^128: at most five terms below 2^64 each.
void mulAddWords(mp_limb_t (&r)[4], u128 a, u128 B, u128 b) {
  constexpr u128 lo = ~std::uint64_t{0};
  const u128 a0 = a & lo, a1 = a >> 64, B0 = B & lo, B1 = B >> 64;
  const u128 p00 = a0 * B0, p01 = a0 * B1, p10 = a1 * B0, p11 = a1 * B1;
  u128 c = (p00 & lo) + (b & lo);
  r[0] = static_cast<mp_limb_t>(c);
  c = (c >> 64) + (p00 >> 64) + (p01 & lo) + (p10 & lo) + (b >> 64);
  r[1] = static_cast<mp_limb_t>(c);
  c = (c >> 64) + (p01 >> 64) + (p10 >> 64) + (p11 & lo);
  r[2] = static_cast<mp_limb_t>(c);
  c = (c >> 64) + (p11 >> 64);
  r[3] = static_cast<mp_limb_t>(c);
}

// A base B = Bo * 2^t of the GMP levels, Bo odd.
struct SplitBase {
  mpz_class Bo;
  mp_bitcnt_t t = 0;

  // Limbs that hold a * B + b for a, b < B, and the in-place shift of
  // a * Bo (which needs one limb above the shifted size).
  std::size_t pairBits() const {
    return 2 * (mpz_size(Bo.get_mpz_t()) + t / GMP_NUMB_BITS + 2) * GMP_NUMB_BITS;
  }

  void square() {
    mpz_class sq;
    mpz_mul(sq.get_mpz_t(), Bo.get_mpz_t(), Bo.get_mpz_t());
    Bo = std::move(sq);
    t *= 2;
  }
};

// z = a * B + b. z must not share limbs with a or b and must be allocated
// for pairBits() of B.
void pairInto(mpz_ptr z, mpz_srcptr a, mpz_srcptr b, const SplitBase& B) {
  if (mpz_cmp_ui(B.Bo.get_mpz_t(), 1) == 0) {
    mpz_mul_2exp(z, a, B.t);
  } else {
    mpz_mul(z, a, B.Bo.get_mpz_t());
    mpz_mul_2exp(z, z, B.t);
  }
  mpz_add(z, z, b);
}

// One pairing level: the (k + 1) / 2 values in base B * B. With k odd the
// first pair is (0, v[0]), so out[0] = v[0] and out[j] = v[2j-1] * B + v[2j];
// with k even out[j] = v[2j] * B + v[2j+1]. `at(i)` gives v[i].
template <class At>
std::vector<mpz_class> pairLevel(std::size_t k, At at, const SplitBase& B) {
  const std::size_t odd = k % 2;
  std::vector<mpz_class> out((k + 1) / 2);
  const std::size_t bits = B.pairBits();
  if (odd != 0) mpz_set(out[0].get_mpz_t(), at(0));
  for (std::size_t j = odd; j < out.size(); ++j) {
    const std::size_t a = 2 * j - odd;
    mpz_ptr z = out[j].get_mpz_t();
    mpz_realloc2(z, bits);
    pairInto(z, at(a), at(a + 1), B);
    process::checkInterrupt();
  }
  return out;
}

}  // namespace

mpz_class valInteger(unsigned base, std::span<const std::uint8_t> digits) {
  assert(base >= 2 && base <= 16);
  const std::size_t k = digits.size();
  // 1. No digit, or one.
  if (k == 0) return 0;
  if (k == 1) return digits[0];

  // 2. A short sequence: fold from the left.
  if (k <= kFoldLimit) {
    mpz_class value = 0;
    for (std::uint8_t d : digits) {
      value *= base;
      value += d;
    }
    return value;
  }

  // 3. The pairing levels in 128-bit words while the combined values fit:
  //    L levels leave n words of g = 2^L digits each, in base BL = base^g;
  //    the level before has half-words of g / 2 digits in base Bh < 2^64.
  std::size_t n = k;
  std::size_t g = 1;
  u128 BL = base;
  std::uint64_t Bh = 1;
  while (n > kFoldLimit && BL < kWordPairLimit) {
    n = (n + 1) / 2;
    g *= 2;
    Bh = static_cast<std::uint64_t>(BL);
    BL *= BL;
  }
  //    Word i ends at digit k - (n - 1 - i) * g; its halves are read apart
  //    and combined as hi * Bh + lo, the last of the word levels.
  std::vector<u128> words(n);
  const auto half = static_cast<std::ptrdiff_t>(g / 2);
  //    A full word of 32 decimal digits is read 8 digits at a time.
  const bool decimalQuads = base == 10 && g == 32;
  for (std::size_t i = 0; i < n; ++i) {
    const auto last = static_cast<std::ptrdiff_t>(k - (n - 1 - i) * g);
    const std::ptrdiff_t mid = last - half;
    if (decimalQuads && mid - half >= 0) {
      const std::uint8_t* p = digits.data() + (mid - half);
      constexpr std::uint64_t e8 = 100'000'000;
      const std::uint64_t hi = eightDecimalDigits(p) * e8 + eightDecimalDigits(p + 8);
      const std::uint64_t lo = eightDecimalDigits(p + 16) * e8 + eightDecimalDigits(p + 24);
      words[i] = u128{hi} * Bh + lo;
    } else {
      const std::uint64_t lo = foldWord(digits, mid < 0 ? 0 : mid, last, base);
      const std::uint64_t hi = mid <= 0 ? 0 : foldWord(digits, mid - half < 0 ? 0 : mid - half, mid, base);
      words[i] = u128{hi} * Bh + lo;
    }
    if (i % 4096 == 4095) process::checkInterrupt();
  }

  //    Up to 40 words: fold them in base BL.
  mp_limb_t limbs[2];
  mpz_t view;
  if (n <= kFoldLimit) {
    mpz_class wordBase;
    mpz_class value = 0;
    mpz_set(wordBase.get_mpz_t(), wordView(view, limbs, BL));
    for (u128 w : words) {
      value *= wordBase;
      mpz_add(value.get_mpz_t(), value.get_mpz_t(), wordView(view, limbs, w));
    }
    return value;
  }

  // 4. The first level beyond the words: pairs of words in four limbs.
  const std::size_t odd = n % 2;
  std::vector<mpz_class> big((n + 1) / 2);
  if (odd != 0) mpz_set(big[0].get_mpz_t(), wordView(view, limbs, words[0]));
  for (std::size_t j = odd; j < big.size(); ++j) {
    const std::size_t a = 2 * j - odd;
    mp_limb_t r[4];
    mulAddWords(r, words[a], BL, words[a + 1]);
    mpz_ptr z = big[j].get_mpz_t();
    std::memcpy(mpz_limbs_write(z, 4), r, sizeof r);
    mpz_limbs_finish(z, 4);
    if (j % 4096 == 4095) process::checkInterrupt();
  }
  std::vector<u128>().swap(words);

  // 5. Further levels in GMP integers, down to one value; the base is
  //    squared only for a level that follows.
  SplitBase B;
  while ((BL & 1) == 0) {
    BL >>= 1;
    ++B.t;
  }
  mpz_set(B.Bo.get_mpz_t(), wordView(view, limbs, BL));
  while (big.size() > 1) {
    B.square();
    std::vector<mpz_class> next = pairLevel(
        big.size(), [&](std::size_t i) -> mpz_srcptr { return big[i].get_mpz_t(); }, B);
    big = std::move(next);
    process::checkInterrupt();
  }
  return std::move(big[0]);
}

}  // namespace tc::numbers
