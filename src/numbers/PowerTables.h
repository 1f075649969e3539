// Powers of unbounded integers for the shortest-digits routine: the tables
// `expts` (2^0 .. 2^maxExpt) and `expts10` (10^0 .. 10^maxExpt10), each entry
// computed on its first use and kept; other powers by repeated squaring.
#pragma once

#include <cstdint>

#include <gmpxx.h>

#include "numbers/Binary64.h"

namespace tc::numbers {

inline constexpr std::int64_t minExpt = 0;
inline constexpr std::int64_t maxExpt = 1100;
inline constexpr std::int64_t maxExpt10 = 324;

// The largest power of 2 that the shortest digits of a binary64 value ask for
// is 2^1074, the denominator of the smallest subnormal value 2^-1074.
static_assert(maxExpt >= -kMinExpIntegerSignificand);
// The largest power of 10 is 10^323: the decimal exponent k of the shortest
// digits runs from -323 (2^-1074 is about 0.49 * 10^-323) to 309.

// 2^n for minExpt <= n <= maxExpt, from the table. The reference stays valid
// until the process ends. Single-threaded: the first use of an entry fills it.
const mpz_class& expts(std::int64_t n);

// 10^n for 0 <= n <= maxExpt10, from the table; as `expts`.
const mpz_class& expts10(std::int64_t n);

// b^n for n >= 0 (precondition): from `expts` when b = 2 and n lies in its
// range, from `expts10` when b = 10 and n <= maxExpt10, else by repeated
// squaring (nothing is stored then).
mpz_class expt(const mpz_class& b, std::int64_t n);

}  // namespace tc::numbers
