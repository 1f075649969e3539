// Fuzz target of the digit paths and the result text on raw bit patterns:
// every 8 bytes of the input (the last group padded with zero bytes) are one
// binary64 value, little-endian, checked by the value properties
// (ValueChecks.h). Replies reach mostly short decimals; this reaches every
// pattern: subnormals, payloads of not-a-number, the ends of the fast path.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "ValueChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  for (std::size_t i = 0; i < size; i += 8) {
    std::uint64_t bits = 0;
    for (std::size_t k = 0; k < 8 && i + k < size; ++k) {
      bits |= std::uint64_t{data[i + k]} << (8 * k);
    }
    double x;
    std::memcpy(&x, &bits, sizeof x);
    tc::fuzz::checkValue(x);
  }
  return 0;
}
