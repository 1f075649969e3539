// Digits to an unbounded integer, against GMP's own reading of the same digit
// text: counts around the fold limit and the pairing levels, largest digits
// (the machine-word levels must not overflow), and every base in use.
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "numbers/ValInteger.h"

namespace tc::numbers {
namespace {

std::string text(const std::vector<std::uint8_t>& digits) {
  std::string s;
  for (std::uint8_t d : digits) s += "0123456789abcdef"[d];
  return s.empty() ? "0" : s;
}

TEST(ValInteger, MatchesGmpReading) {
  std::mt19937_64 rng(0x5EED0002);
  const std::size_t counts[] = {0,   1,   2,   39,  40,   41,   42,   80,    81,
                                161, 640, 641, 999, 1280, 1281, 4097, 9999, 65537, 200001};
  for (unsigned base : {8u, 10u, 16u}) {
    for (std::size_t k : counts) {
      for (const char* fill : {"random", "largest", "leading zeros"}) {
        std::vector<std::uint8_t> digits(k);
        for (std::size_t i = 0; i < k; ++i) {
          const std::string f = fill;
          digits[i] = f == "largest"                    ? base - 1
                      : f == "leading zeros" && i < k / 2 ? 0
                                                          : rng() % base;
        }
        const mpz_class expected(text(digits), static_cast<int>(base));
        ASSERT_EQ(valInteger(base, digits), expected) << "base " << base << ", " << k
                                                      << " digits, " << fill;
      }
    }
  }
}

}  // namespace
}  // namespace tc::numbers
