// 64-bit machine words to and from GMP integers, whatever the width of the C
// long that GMP's _ui and _si functions take (64 bits on Linux, 32 bits on
// 64-bit Windows). GMP's limbs are 64-bit words on both, so the low word of
// an integer is its first limb.
#pragma once

#include <gmpxx.h>

#include <cstdint>

namespace tc::numbers {

static_assert(sizeof(mp_limb_t) == sizeof(std::uint64_t), "GMP limbs must be 64-bit words");

inline mpz_class mpzFromU64(std::uint64_t v) {
  if constexpr (sizeof(unsigned long) >= sizeof(std::uint64_t)) {
    return mpz_class(static_cast<unsigned long>(v));
  } else {
    mpz_class r;
    mpz_import(r.get_mpz_t(), 1, -1, sizeof v, 0, 0, &v);
    return r;
  }
}

// The low 64 bits of |n| (all of it when |n| < 2^64).
inline std::uint64_t mpzLowU64(const mpz_class& n) {
  return static_cast<std::uint64_t>(mpz_getlimbn(n.get_mpz_t(), 0));
}

inline mpz_class mpzFromI64(std::int64_t v) {
  const std::uint64_t magnitude =
      v < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
  mpz_class r = mpzFromU64(magnitude);
  if (v < 0) r = -r;
  return r;
}

// Precondition: -2^63 <= n < 2^63.
inline std::int64_t mpzToI64(const mpz_class& n) {
  const std::uint64_t magnitude = mpzLowU64(n);
  return sgn(n) < 0 ? static_cast<std::int64_t>(std::uint64_t{0} - magnitude)
                    : static_cast<std::int64_t>(magnitude);
}

}  // namespace tc::numbers
