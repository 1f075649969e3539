// Powers of unbounded integers for the shortest-digits routine: the tables
// `expts` (2^0 .. 2^maxExpt) and `expts10` (10^0 .. 10^maxExpt10), each entry
// computed on its first use and kept; other powers by repeated squaring.
#pragma once

#include <cstdint>

#include <gmpxx.h>

namespace tc::numbers {

inline constexpr std::int64_t minExpt = 0;
inline constexpr std::int64_t maxExpt = 1100;   // 2^1074 is the largest power of 2 a binary64 needs
inline constexpr std::int64_t maxExpt10 = 324;  // 10^323 is the largest power of 10 a binary64 needs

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
