// The exact path, in GMP integers, in nine steps:
//   1. zero gives the digit 0 with exponent 0;
//   2. decompose x = f0 * 2^e0 with bit 52 of f0 set;
//   3. back to the binary64 grid: x = f * 2^e with e >= -1074;
//   4. starting values: x = r / s with the half-gaps mUp / s and mDn / s to
//      its neighbours; the rounding interval ends at H = (r + mUp) / s;
//   5. estimate the decimal exponent k from log2 x;
//   6. correct k upwards until 10^(k-1) < H <= 10^k;
//   7. scale to R / S = x / 10^k < 1, with M+ and M- alike;
//   8. generate one digit at a time until the truncated decimal or its
//      successor lies strictly inside the interval;
//   9. the digits with exponent k.
#include "numbers/FloatToDigits.h"

#include <bit>
#include <cassert>

#include "numbers/Binary64.h"
#include "numbers/FloatToDigitsFast.h"
#include "numbers/Mpz64.h"
#include "numbers/PowerTables.h"

namespace tc::numbers {
namespace {

// The grid of every binary64 value: x = f * 2^e with e >= minExp.
constexpr std::int64_t minExp = kMinExpIntegerSignificand;

}  // namespace

DecodedDouble decodeDoubleInteger(double x) {
  const auto bits = std::bit_cast<std::uint64_t>(x);
  const auto biased = static_cast<std::int64_t>((bits >> kFractionBits) & kBiasedExponentAllOnes);
  const std::uint64_t fraction = bits & kFractionMask;
  assert(biased != static_cast<std::int64_t>(kBiasedExponentAllOnes) && (biased != 0 || fraction != 0));
  if (biased != 0) {
    return {mpzFromU64(fraction | kHiddenBit), biased - kExponentBias - kFractionBits};
  }
  // Subnormal: shift the mantissa up until bit 52 is set (at least once).
  std::uint64_t mantissa = fraction;
  std::int64_t e0 = minExp;
  do {
    mantissa <<= 1;
    --e0;
  } while ((mantissa >> kFractionBits) == 0);
  return {mpzFromU64(mantissa), e0};
}

FloatDigits floatToDigitsExact(double x) {
  // 1. Zero (either sign).
  FloatDigits result;
  if (x == 0.0) {
    result.append(0);
    return result;
  }

  // 2. Decomposition.
  const auto [f0, e0] = decodeDoubleInteger(x);

  // 3. Back to the grid: e >= minExp; the division is exact for subnormals.
  const std::int64_t n = minExp - e0;
  mpz_class f;
  std::int64_t e;
  if (n > 0) {
    f = f0 / expt(2, n);
    e = minExp;
  } else {
    f = f0;
    e = e0;
  }

  // 4. Starting values: x = r / s, half-gaps mUp / s and mDn / s. A power of
  //    two (f = 2^52) has its gap below halved, except at e = minExp.
  const bool powerOfTwo = f == expt(2, kFractionBits);
  mpz_class r, s, mUp, mDn;
  if (e >= 0) {
    const mpz_class be = expt(2, e);
    if (powerOfTwo) {
      r = f * be * 4;
      s = 4;
      mUp = be * 2;
      mDn = be;
    } else {
      r = f * be * 2;
      s = 2;
      mUp = be;
      mDn = be;
    }
  } else if (e > minExp && powerOfTwo) {
    r = f * 4;
    s = expt(2, -e + 1) * 2;
    mUp = 2;
    mDn = 1;
  } else {
    r = f * 2;
    s = expt(2, -e) * 2;
    mUp = 1;
    mDn = 1;
  }

  // 5. Estimate: lx = floor(log2 x); 8651/28738 lies just below log10 2.
  const std::int64_t lx = e0 + kFractionBits;
  const std::int64_t k0 = (lx * 8651) / 28738 + (lx >= 0 ? 1 : 0);

  // 6. Correction upwards to the unique k with 10^(k-1) < H <= 10^k.
  const mpz_class h = r + mUp;
  std::int64_t k = k0;
  while (k >= 0 ? !(h <= s * expt(10, k)) : !(expt(10, -k) * h <= s)) ++k;

  // 7. Scaling: R / S = x / 10^k < 1.
  mpz_class bigR, bigS, bigMUp, bigMDn;
  if (k >= 0) {
    bigR = r;
    bigS = s * expt(10, k);
    bigMUp = mUp;
    bigMDn = mDn;
  } else {
    const mpz_class b = expt(10, -k);
    bigR = r * b;
    bigS = s;
    bigMUp = mUp * b;
    bigMDn = mDn * b;
  }

  // 8. Digit generation, both interval ends excluded, a tie to q + 1. The
  //    working integers are reused from digit to digit (no temporaries).
  mpz_class q, rNext, sum;
  for (;;) {
    bigR *= 10;
    mpz_tdiv_qr(q.get_mpz_t(), rNext.get_mpz_t(), bigR.get_mpz_t(), bigS.get_mpz_t());
    bigMUp *= 10;
    bigMDn *= 10;
    sum = rNext + bigMUp;
    const bool low = rNext < bigMDn;
    const bool high = sum > bigS;
    const auto digit = static_cast<std::uint8_t>(mpzLowU64(q));
    if (!low && !high) {
      result.append(digit);
      mpz_swap(bigR.get_mpz_t(), rNext.get_mpz_t());
      continue;
    }
    if (low && !high) {
      result.append(digit);
    } else if (high && !low) {
      result.append(static_cast<std::uint8_t>(digit + 1));
    } else {
      sum = rNext * 2;
      result.append(sum < bigS ? digit : static_cast<std::uint8_t>(digit + 1));
    }
    break;
  }

  // 9. The digits in the order generated, with exponent k.
  result.exponent = k;
  return result;
}

FloatDigits floatToDigits(double x) {
  if (const auto fast = floatToDigitsFast(x)) return *fast;
  return floatToDigitsExact(x);
}

}  // namespace tc::numbers
