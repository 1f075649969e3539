// The exact path's steps on fixed-width integers. Every quantity of digit
// generation stays below 11 * S (R < S, R' + M+' < S + 10 * S), so the loop
// is safe on 64 bits when S < 2^60 and on 128 bits when S < 2^124; the
// starting values, the correction of k and the scaling decline on overflow.
#include "numbers/FloatToDigitsFast.h"

#include <array>
#include <bit>
#include <cstdint>

namespace tc::numbers {
namespace {

__extension__ typedef unsigned __int128 u128;

constexpr std::int64_t minExp = -1074;
constexpr std::uint64_t fractionMask = (std::uint64_t{1} << 52) - 1;
constexpr std::uint64_t hiddenBit = std::uint64_t{1} << 52;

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

// Step 8 on integers of type U. Preconditions: 0 < R < S, mDn <= mUp <= S,
// R + mUp <= S, and 11 * S representable in U.
template <typename U>
void generateDigits(U r, U s, U mUp, U mDn, FloatDigits& result) {
  const U s2 = s << 1, s4 = s << 2, s8 = s << 3;
  for (;;) {
    // 1. q = 10R / S and R' = 10R mod S; 10R < 10S < 16S, so four
    //    compare-and-subtract steps find the quotient bits 8, 4, 2, 1.
    U t = r * 10;
    unsigned q = 0;
    if (t >= s8) { t -= s8; q = 8; }
    if (t >= s4) { t -= s4; q += 4; }
    if (t >= s2) { t -= s2; q += 2; }
    if (t >= s) { t -= s; q += 1; }
    // 2.-3. Scaled half-gaps and the two strict tests.
    mUp *= 10;
    mDn *= 10;
    const bool low = t < mDn;
    const bool high = t + mUp > s;
    if (!low && !high) {
      // 4. Neither end reached: keep the digit and continue.
      result.append(static_cast<std::uint8_t>(q));
      r = t;
      continue;
    }
    // 5.-7. Stop: q, q + 1, or the nearer of the two (a tie to q + 1).
    if (low && (!high || 2 * t < s)) {
      result.append(static_cast<std::uint8_t>(q));
    } else {
      result.append(static_cast<std::uint8_t>(q + 1));
    }
    return;
  }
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
  const auto biased = static_cast<std::int64_t>((bits >> 52) & 0x7FF);
  const std::uint64_t fraction = bits & fractionMask;
  std::uint64_t f0;
  std::int64_t e0;
  if (biased != 0) {
    f0 = fraction | hiddenBit;
    e0 = biased - 1075;
  } else {
    const int shift = std::countl_zero(fraction) - 11;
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
  const bool powerOfTwo = f == hiddenBit;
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
  const std::int64_t lx = e0 + 52;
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
    generateDigits<std::uint64_t>(static_cast<std::uint64_t>(r), static_cast<std::uint64_t>(scaledS),
                                  static_cast<std::uint64_t>(mUp), static_cast<std::uint64_t>(mDn), result);
  } else {
    generateDigits<u128>(r, scaledS, mUp, mDn, result);
  }

  // 9. Exponent k.
  result.exponent = k;
  return result;
}

}  // namespace tc::numbers
