// Test helpers for number replies: ASCII text as code points, binary64 bits
// in hexadecimal, powers of two, and exact decimal expansions of binary64
// values.
#pragma once

#include <bit>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include <gmpxx.h>

namespace tc::numbers::testing {

inline std::u32string u32(std::string_view ascii) { return std::u32string(ascii.begin(), ascii.end()); }

inline std::string hex(std::uint64_t bits) {
  char text[19];
  std::snprintf(text, sizeof text, "0x%016llX", static_cast<unsigned long long>(bits));
  return text;
}

inline std::string hexOf(double x) { return hex(std::bit_cast<std::uint64_t>(x)); }

// 2^e as an unbounded integer.
inline mpz_class two(unsigned long e) {
  mpz_class p = 1;
  mpz_mul_2exp(p.get_mpz_t(), p.get_mpz_t(), e);
  return p;
}

// The exact decimal text of M * 2^E for M >= 0: an integer when E >= 0, else
// "0." or "I." followed by exactly -E fraction digits (M * 5^-E / 10^-E).
inline std::string exactDecimal(const mpz_class& M, long E) {
  if (E >= 0) {
    mpz_class v = M;
    mpz_mul_2exp(v.get_mpz_t(), v.get_mpz_t(), static_cast<mp_bitcnt_t>(E));
    return v.get_str();
  }
  const unsigned long k = static_cast<unsigned long>(-E);
  mpz_class five;
  mpz_ui_pow_ui(five.get_mpz_t(), 5, k);
  const std::string digits = mpz_class(M * five).get_str();
  const std::string padded =
      digits.size() > k ? digits : std::string(k + 1 - digits.size(), '0') + digits;
  return padded.substr(0, padded.size() - k) + "." + padded.substr(padded.size() - k);
}

}  // namespace tc::numbers::testing
