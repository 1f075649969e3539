// The nine steps of the exact path (FloatToDigits.cpp) on fixed-width
// integers: 1. zero; 2. decomposition x = f0 * 2^e0; 3. back to the grid
// e >= -1074; 4. starting values r, s, mUp, mDn; 5. estimate of k;
// 6. correction of k; 7. scaling to R / S < 1; 8. digit generation;
// 9. exponent k. Every quantity of digit generation stays below 11 * S
// (R < S, R' + M+' < S + 10 * S), so the loop is safe on 64 bits when
// S < 2^60 and on 128 bits when S < 2^124; the starting values, the
// correction of k and the scaling decline on overflow. On 64 bits the first
// 15 digits usually come from a single division.
#include "numbers/FloatToDigitsFast.h"

#include <array>
#include <bit>
#include <cstdint>

#include "numbers/Binary64.h"

namespace tc::numbers {
namespace {

__extension__ typedef unsigned __int128 u128;

// The grid of every binary64 value: x = f * 2^e with e >= minExp.
constexpr std::int64_t minExp = kMinExpIntegerSignificand;

// Bounds on S for the digit loop: 11 * S must stay below 2^width.
constexpr std::uint64_t limit64 = std::uint64_t{1} << 60;
constexpr u128 limit128 = u128{1} << 124;

// 10^0 .. 10^38; 10^38 < 2^127 is the largest power of 10 below 2^128.
constexpr int maxPow10 = 38;
constexpr std::array<u128, maxPow10 + 1> pow10 = [] {
  std::array<u128, maxPow10 + 1> table{};
  u128 p = 1;
  for (auto& entry : table) {
    entry = p;
    p *= 10;
  }
  return table;
}();

// Division by a fixed S of a dividend below 10 * S, with quotient and
// remainder. On 128 bits: as 10S < 16S, four compare-and-subtract steps find
// the quotient bits 8, 4, 2 and 1, with masks rather than branches, since the
// digits are unpredictable.
struct DigitDivider128 {
  u128 s;

  u128 divide(u128& t) const {
    u128 q = 0;
    for (int bit = 3; bit >= 0; --bit) {
      const u128 multiple = s << bit;
      const u128 take = u128{0} - u128{t >= multiple};
      t -= multiple & take;
      q |= (u128{1} << bit) & take;
    }
    return q;
  }
};

// On 64 bits, with S < 2^60, by the reciprocal inv = floor((2^64 - 1) / S):
// for t < 10S, floor(t * inv / 2^64) lies in {q - 1, q}, because
// t * inv / 2^64 > t / S - 10 (1 + S) / 2^64 > t / S - 1; one step corrects it.
struct DigitDivider64 {
  std::uint64_t s;
  std::uint64_t inv = ~std::uint64_t{0} / s;

  std::uint64_t divide(std::uint64_t& t) const {
    std::uint64_t q = static_cast<std::uint64_t>((u128{t} * inv) >> 64);
    t -= q * s;
    const std::uint64_t carry = t >= s ? 1 : 0;
    q += carry;
    t -= s & (std::uint64_t{0} - carry);
    return q;
  }
};

// The digit generation of step 8 on integers of type U with its divider.
// Preconditions: 0 < R < S, mDn <= mUp, R + mUp <= S, and 11 * S
// representable in U.
template <typename U, typename Divider>
void generateDigits(U r, U s, U mUp, U mDn, FloatDigits& result) {
  const Divider divider{s};
  for (;;) {
    // The digit q = 10R / S and R' = 10R mod S (R' is left in t).
    U t = r * 10;
    const U q = divider.divide(t);
    // The scaled half-gaps and the two strict tests against the interval ends.
    mUp *= 10;
    mDn *= 10;
    const bool low = t < mDn;
    const bool high = t + mUp > s;
    if (!low && !high) {
      // Neither end reached: keep the digit and continue.
      result.append(static_cast<std::uint8_t>(q));
      r = t;
      continue;
    }
    // Stop: q, q + 1, or the nearer of the two (a tie to q + 1).
    if (low && (!high || 2 * t < s)) {
      result.append(static_cast<std::uint8_t>(q));
    } else {
      result.append(static_cast<std::uint8_t>(q + 1));
    }
    return;
  }
}

// The first `blockDigits` digits in one division, on 64 bits, S < 2^60. Long
// division makes digits 1..j those of Q = floor(R * 10^j / S), leading zeros
// included, and leaves R'_j = R * 10^j mod S. Both stop tests are monotone:
// R'_(i+1) <= 10 R'_i and S - R'_(i+1) <= 10 (S - R'_i), so low or high at a
// digit i <= j implies it at j. When neither holds at j, no digit of the block
// stops and all j are kept; otherwise nothing changes and the caller goes
// digit by digit. 10^15 keeps R * 10^j below 2^110 and Q below 2^64.
constexpr int blockDigits = 15;

bool tryDigitBlock(std::uint64_t& r, std::uint64_t s, std::uint64_t& mUp, std::uint64_t& mDn, FloatDigits& result) {
  const u128 scale = pow10[blockDigits];
  const u128 t = u128{r} * scale;
  const auto q = static_cast<std::uint64_t>(t / s);
  const auto rj = static_cast<std::uint64_t>(t - u128{q} * s);
  const u128 mUpJ = u128{mUp} * scale;
  const u128 mDnJ = u128{mDn} * scale;
  if (rj < mDnJ || rj + mUpJ > s) return false;
  // Digits of q, last first: 7 from q / 10^8 and 8 from q mod 10^8 in two
  // independent chains.
  auto high = static_cast<std::uint32_t>(q / 100000000);
  auto low = static_cast<std::uint32_t>(q % 100000000);
  std::array<std::uint8_t, blockDigits> block{};
  for (int i = blockDigits - 1; i >= 7; --i) {
    block[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(low % 10);
    low /= 10;
  }
  for (int i = 6; i >= 0; --i) {
    block[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(high % 10);
    high /= 10;
  }
  for (std::uint8_t d : block) result.append(d);
  r = rj;
  mUp = static_cast<std::uint64_t>(mUpJ);  // no stop: R'_j + mUp * 10^j <= S
  mDn = static_cast<std::uint64_t>(mDnJ);
  return true;
}

}  // namespace

std::optional<FloatDigits> floatToDigitsFast(double x) {
  // 1. Zero (either sign).
  FloatDigits result;
  if (x == 0.0) {
    result.append(0);
    return result;
  }

  // 2. Decomposition into f0 * 2^e0 with bit 52 of f0 set.
  const auto bits = std::bit_cast<std::uint64_t>(x);
  const auto biased = static_cast<std::int64_t>((bits >> kFractionBits) & kBiasedExponentAllOnes);
  const std::uint64_t fraction = bits & kFractionMask;
  std::uint64_t f0;
  std::int64_t e0;
  if (biased != 0) {
    f0 = fraction | kHiddenBit;
    e0 = biased - kExponentBias - kFractionBits;
  } else {
    // Subnormal: the leading bit of the fraction, at bit 63 - countl_zero,
    // moves up to bit 52.
    const int shift = std::countl_zero(fraction) - (63 - kFractionBits);
    f0 = fraction << shift;
    e0 = minExp - shift;
  }

  // 3. Back to the grid.
  std::uint64_t f = f0;
  std::int64_t e = e0;
  if (minExp - e0 > 0) {
    f = f0 >> (minExp - e0);
    e = minExp;
  }

  // 4. Starting values; decline unless r and s stay below 2^124.
  const bool powerOfTwo = f == kHiddenBit;
  u128 r, s, mUp, mDn;
  if (e >= 0) {
    if (e > 68) return std::nullopt;  // r <= 2^53 * 2^(e+2) < 2^124
    const u128 be = u128{1} << e;
    if (powerOfTwo) {
      r = (u128{f} * be) << 2;
      s = 4;
      mUp = be << 1;
      mDn = be;
    } else {
      r = (u128{f} * be) << 1;
      s = 2;
      mUp = be;
      mDn = be;
    }
  } else {
    if (-e + 2 > 123) return std::nullopt;  // s <= 2^(-e+2) < 2^124
    if (e > minExp && powerOfTwo) {
      r = u128{f} << 2;
      s = u128{1} << (-e + 2);
      mUp = 2;
      mDn = 1;
    } else {
      r = u128{f} << 1;
      s = u128{1} << (-e + 1);
      mUp = 1;
      mDn = 1;
    }
  }

  // 5. Estimate of k.
  const std::int64_t lx = e0 + kFractionBits;
  const std::int64_t k0 = (lx * 8651) / 28738 + (lx >= 0 ? 1 : 0);

  // 6. Correction, at most two tests (k0 is k or k - 1 for binary64; decline
  //    otherwise). A product that overflows exceeds everything it is compared
  //    with: s * 10^n then passes the test but S would not fit, so decline;
  //    10^(-n) * h then fails the test.
  const u128 h = r + mUp;
  std::int64_t k = k0;
  u128 scaledS = s;
  for (;; ++k) {
    if (k > k0 + 1 || k > maxPow10 || -k > maxPow10) return std::nullopt;
    u128 product;
    if (k >= 0) {
      if (__builtin_mul_overflow(s, pow10[static_cast<std::size_t>(k)], &product)) return std::nullopt;
      if (h <= product) {
        scaledS = product;
        break;
      }
    } else {
      if (!__builtin_mul_overflow(pow10[static_cast<std::size_t>(-k)], h, &product) && product <= s) break;
    }
  }

  // 7. Scaling. For k < 0 the test above gave 10^(-k) * (r + mUp) <= s, so
  //    the scaled r, mUp and mDn fit.
  if (k < 0) {
    const u128 b = pow10[static_cast<std::size_t>(-k)];
    r *= b;
    mUp *= b;
    mDn *= b;
  }
  if (scaledS >= limit128) return std::nullopt;

  // 8. Digit generation, on 64 bits where 11 * S fits.
  if (scaledS < limit64) {
    auto r64 = static_cast<std::uint64_t>(r);
    const auto s64 = static_cast<std::uint64_t>(scaledS);
    auto mUp64 = static_cast<std::uint64_t>(mUp);
    auto mDn64 = static_cast<std::uint64_t>(mDn);
    tryDigitBlock(r64, s64, mUp64, mDn64, result);
    generateDigits<std::uint64_t, DigitDivider64>(r64, s64, mUp64, mDn64, result);
  } else {
    generateDigits<u128, DigitDivider128>(r, scaledS, mUp, mDn, result);
  }

  // 9. Exponent k.
  result.exponent = k;
  return result;
}

}  // namespace tc::numbers
