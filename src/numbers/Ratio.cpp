// Lowest terms of M / 10^k: a = min(trailing zero bits of M, k), then
// b = min(multiplicity of 5 in M, k) by dividing out 5^(2^i) for rising i
// and then for falling i (the binary digits of b), so a number with many
// factors 5 costs a logarithmic number of divisions. The reduced
// denominator is 2^(k-a) * 5^(k-b), built directly.
#include "numbers/Ratio.h"

#include <algorithm>
#include <cassert>
#include <utility>
#include <vector>

#include "process/failure/Interrupt.h"

namespace tc::numbers {
namespace {

// Divides m by 5^b for the greatest b <= limit such that 5^b divides m;
// returns b.
std::uint64_t removeFivesUpTo(mpz_class& m, std::uint64_t limit) {
  mpz_ptr mp = m.get_mpz_t();
  if (limit == 0 || mpz_divisible_ui_p(mp, 5) == 0) return 0;

  // Rising: divide by powers[i] = 5^(2^i) for i = 0, 1, ... while it
  // divides and the count stays within limit. After i steps, 2^i - 1
  // factors are gone and the rest r = min(multiplicity left, limit - count)
  // is below 2^i.
  std::vector<mpz_class> powers;
  std::uint64_t count = 0;
  mpz_class p = 5;
  for (std::uint64_t step = 1; count + step <= limit && mpz_divisible_p(mp, p.get_mpz_t()) != 0;
       step *= 2) {
    mpz_divexact(mp, mp, p.get_mpz_t());
    count += step;
    powers.push_back(p);
    p *= p;
    process::checkInterrupt();
  }

  // Falling: take the binary digits of r from the top.
  for (std::size_t i = powers.size(); i-- > 0;) {
    const std::uint64_t step = std::uint64_t{1} << i;
    if (count + step <= limit && mpz_divisible_p(mp, powers[i].get_mpz_t()) != 0) {
      mpz_divexact(mp, mp, powers[i].get_mpz_t());
      count += step;
    }
    process::checkInterrupt();
  }
  return count;
}

}  // namespace

Ratio wholeRatio(mpz_class n) {
  assert(sgn(n) >= 0);
  return Ratio{std::move(n), 1};
}

Ratio decimalRatio(mpz_class M, std::uint64_t k) {
  assert(sgn(M) >= 0);
  if (sgn(M) == 0) return Ratio{0, 1};
  // Factors 2.
  const std::uint64_t a = std::min<std::uint64_t>(mpz_scan1(M.get_mpz_t(), 0), k);
  mpz_tdiv_q_2exp(M.get_mpz_t(), M.get_mpz_t(), a);
  // Factors 5.
  const std::uint64_t b = removeFivesUpTo(M, k);
  // The rest of 10^k.
  mpz_class d;
  mpz_ui_pow_ui(d.get_mpz_t(), 5, k - b);
  mpz_mul_2exp(d.get_mpz_t(), d.get_mpz_t(), k - a);
  return Ratio{std::move(M), std::move(d)};
}

}  // namespace tc::numbers
