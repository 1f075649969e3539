// The value of a digit sequence in a base, as an unbounded integer.
#pragma once

#include <cstdint>
#include <span>

#include <gmpxx.h>

namespace tc::numbers {

// The integer d1 d2 ... dk in base `base`, most significant digit first.
// Precondition: 2 <= base <= 16 and every digit is below base. No digit gives 0.
mpz_class valInteger(unsigned base, std::span<const std::uint8_t> digits);

}  // namespace tc::numbers
