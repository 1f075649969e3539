// The result text read back as a reply gives the same bits: show produces a
// decimal strictly inside the rounding interval, and readIO rounds correctly.
#include <bit>
#include <cmath>
#include <cstdint>
#include <random>

#include <gtest/gtest.h>

#include "numbers/ReadIO.h"
#include "numbers/Show.h"

namespace tc::numbers {
namespace {

#ifdef TEMPCONV_SANITIZED
constexpr int sweepCount = 100'000;
#else
constexpr int sweepCount = 1'000'000;
#endif

TEST(RoundTrip, RandomFiniteBitPatternsReadBackExactly) {
  std::mt19937_64 rng(20261221);
  int checked = 0;
  while (checked < sweepCount) {
    const std::uint64_t bits = rng();
    const double x = std::bit_cast<double>(bits);
    if (!std::isfinite(x)) continue;
    ++checked;
    const std::u32string text = show(x);
    const std::uint64_t back = std::bit_cast<std::uint64_t>(readIO(text));
    if (back != bits) {
      FAIL() << std::hex << "bits 0x" << bits << " read back as 0x" << back << " via "
             << std::string(text.begin(), text.end());
    }
  }
}

}  // namespace
}  // namespace tc::numbers
