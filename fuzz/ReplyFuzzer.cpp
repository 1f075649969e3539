// Fuzz target of the reply reader: the input is a reply line. A refused line
// must raise the user-error record and nothing else; an accepted line's value
// must satisfy the value properties (ValueChecks.h): its result text reads
// back to the same bits, and the fast digit path agrees with the exact one.
//
// The input bytes become code points as UTF-8 does, leniently, so that every
// code point can be reached and the sample inputs stay readable: a sequence of
// the UTF-8 form (surrogates included) is its code point, and any other byte
// stands for the code point of its own value.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "ValueChecks.h"
#include "numbers/ReadIO.h"
#include "process/failure/IOException.h"

namespace {

std::u32string lenientCodePoints(const std::uint8_t* p, std::size_t n) {
  std::u32string out;
  out.reserve(n);
  std::size_t i = 0;
  while (i < n) {
    const std::uint8_t b0 = p[i];
    const std::size_t len = b0 >= 0xF0 && b0 <= 0xF4 ? 4 : b0 >= 0xE0 ? 3 : b0 >= 0xC2 ? 2 : 1;
    char32_t c = b0;
    bool whole = len > 1 && b0 < 0xF5 && i + len <= n;
    if (whole) {
      c = len == 2 ? b0 & 0x1F : len == 3 ? b0 & 0x0F : b0 & 0x07;
      for (std::size_t k = 1; k < len && whole; ++k) {
        whole = (p[i + k] & 0xC0) == 0x80;
        c = (c << 6) | (p[i + k] & 0x3F);
      }
      // Shortest forms only, up to U+10FFFF.
      const char32_t least = len == 2 ? 0x80 : len == 3 ? 0x800 : 0x10000;
      whole = whole && c >= least && c <= 0x10FFFF;
    }
    if (whole) {
      out.push_back(c);
      i += len;
    } else {
      out.push_back(b0);
      ++i;
    }
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::u32string line = lenientCodePoints(data, size);
  double x = 0;
  try {
    x = tc::numbers::readIO(line);
  } catch (const tc::process::IOException& e) {
    if (e.ioe_type() != tc::process::IOErrorType::UserError) {
      tc::fuzz::fail("a refused reply raises the user error", tc::fuzz::showCodePoints(line));
    }
    return 0;
  }
  tc::fuzz::checkValue(x);
  return 0;
}
