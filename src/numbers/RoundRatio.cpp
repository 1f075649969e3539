// roundRatio with me = -1021 and md = 53; ln and ld are the bit lengths of n
// and d minus one. Every result is q * 2^e with q <= 2^53, assembled exactly.
//   1. d = 2^ld, with shifts and bit tests of n alone:
//      1.1 a normal result keeps the top 53 bits of n;
//      1.2 a subnormal result keeps the bits of n down to 2^-1074.
//   2. Any other d:
//      2.1 p0, the exponent of the leading bit, held at the subnormal bound;
//      2.2 n/d scaled by a power of two to about 2^53;
//      2.3 one correction step brings it below 2^53;
//      2.4 one division with remainder, rounded by twice the remainder;
//      2.5 the result q * 2^e.
#include "numbers/RoundRatio.h"

#include <algorithm>
#include <cassert>
#include <cstdint>

#include "numbers/Mpz64.h"
#include "numbers/Binary64.h"
#include "process/failure/Interrupt.h"

namespace tc::numbers {
namespace {

// The least exponent with a fraction significand, and the significand bits.
constexpr std::int64_t me = kMinExpFractionSignificand;
constexpr std::int64_t md = kSignificandBits;

std::int64_t bitLengthMinusOne(const mpz_class& x) {
  return static_cast<std::int64_t>(mpz_sizeinbase(x.get_mpz_t(), 2)) - 1;
}

// What a rounding drops below the last kept bit of q: `half`, the half bit
// (at least half a unit dropped), and `sticky`, any bit below it (more than
// half a unit when the half bit is set).
struct DroppedBits {
  bool half;
  bool sticky;
};

// Rounds q to even on an exact half: q + 1 when the half bit is set and either
// a lower bit is set or q is odd.
std::uint64_t roundHalfEven(std::uint64_t q, DroppedBits dropped) {
  return dropped.half && (dropped.sticky || (q & 1) != 0) ? q + 1 : q;
}

// n shifted right by `shift` bits (shift >= 1), rounded by the dropped bits
// with the half bit at position shift - 1. The shifted value must be < 2^54.
std::uint64_t roundShifted(const mpz_class& n, std::int64_t shift) {
  assert(shift >= 1);
  const mpz_srcptr np = n.get_mpz_t();
  mpz_class top;
  mpz_tdiv_q_2exp(top.get_mpz_t(), np, static_cast<mp_bitcnt_t>(shift));
  const bool half = mpz_tstbit(np, static_cast<mp_bitcnt_t>(shift - 1)) != 0;
  const bool lower = static_cast<std::int64_t>(mpz_scan1(np, 0)) < shift - 1;
  return roundHalfEven(mpzLowU64(top), {.half = half, .sticky = lower});
}

}  // namespace

double roundRatio(const mpz_class& n, const mpz_class& d) {
  assert(n > 0 && d > 0);
  const std::int64_t ln = bitLengthMinusOne(n);
  const std::int64_t ld = bitLengthMinusOne(d);

  // 1. d = 2^ld: the value is n * 2^-ld, rounded by bit operations on n.
  if (static_cast<std::int64_t>(mpz_scan1(d.get_mpz_t(), 0)) == ld) {
    // 1.1 At least 2^-1022, a normal number: keep the top 53 bits of n.
    if (ln >= ld + me - 1) {
      if (ln < md) return scaledDouble(mpzLowU64(n), -ld);
      return scaledDouble(roundShifted(n, ln + 1 - md), ln - ld + 1 - md);
    }
    // 1.2 Below 2^-1022: keep the bits of n down to 2^-1074, t bits dropped.
    const std::int64_t t = ld + me - md;
    if (t <= 0) return scaledDouble(mpzLowU64(n), -ld);
    if (t <= ln) return scaledDouble(roundShifted(n, t), me - md);
    if (t == ln + 1) {
      // From one half unit of 2^-1074 (a tie to the even zero) to one unit.
      const bool exactHalf = static_cast<std::int64_t>(mpz_scan1(n.get_mpz_t(), 0)) == ln;
      return exactHalf ? 0.0 : scaledDouble(1, me - md);
    }
    return 0.0;  // below one half unit
  }

  // 2. Any other d: 2^(ln-ld-1) < n/d < 2^(ln-ld+1).
  //    2.1 The exponent of the leading bit, held at the subnormal bound.
  const std::int64_t p0 = std::max(me, ln - ld);

  //    2.2 Scale so that n'/d' lies about 2^53.
  mpz_class nP = n;
  mpz_class dP = d;
  if (p0 < md) {
    mpz_mul_2exp(nP.get_mpz_t(), nP.get_mpz_t(), static_cast<mp_bitcnt_t>(md - p0));
  } else if (p0 > md) {
    mpz_mul_2exp(dP.get_mpz_t(), dP.get_mpz_t(), static_cast<mp_bitcnt_t>(p0 - md));
  }

  //    2.3 One correction step brings n'/d'' below 2^53 (and at or above
  //        2^52 unless e = -1074).
  std::int64_t e = p0 - md;
  mpz_class dPP;
  mpz_mul_2exp(dPP.get_mpz_t(), dP.get_mpz_t(), static_cast<mp_bitcnt_t>(md));
  if (dPP <= nP) {
    e += 1;
    mpz_mul_2exp(dPP.get_mpz_t(), dP.get_mpz_t(), 1);
  } else {
    dPP = std::move(dP);
  }
  process::checkInterrupt();

  //    2.4 Divide with remainder and round by 2R against d''.
  mpz_class Q;
  mpz_class R;
  mpz_tdiv_qr(Q.get_mpz_t(), R.get_mpz_t(), nP.get_mpz_t(), dPP.get_mpz_t());
  mpz_mul_2exp(R.get_mpz_t(), R.get_mpz_t(), 1);
  const int c = mpz_cmp(R.get_mpz_t(), dPP.get_mpz_t());
  const std::uint64_t q0 = mpzLowU64(Q);
  const std::uint64_t q = roundHalfEven(q0, {.half = c >= 0, .sticky = c > 0});

  //    2.5 The result q * 2^e.
  return scaledDouble(q, e);
}

double rationalToDouble(const mpz_class& n, const mpz_class& d) {
  assert(sgn(d) >= 0);
  const int sn = sgn(n);
  // A zero denominator.
  if (sgn(d) == 0) {
    if (sn == 0) return notANumber();
    return sn < 0 ? negateDouble(positiveInfinity()) : positiveInfinity();
  }
  // Zero.
  if (sn == 0) return 0.0;
  // A negative ratio: round its magnitude, then flip the sign.
  if (sn < 0) return negateDouble(roundRatio(-n, d));
  // A positive ratio.
  return roundRatio(n, d);
}

}  // namespace tc::numbers
