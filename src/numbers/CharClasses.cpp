// White-space test in two steps: 1. code points up to U+0377 by direct
// comparison; 2. above it, a search by halving in the sorted table of ranges
// `spacechars` (first code point, length).
#include "numbers/CharClasses.h"

#include <cstddef>
#include <cstdint>
#include <iterator>

namespace tc::numbers {
namespace {

struct SpaceRange {
  char32_t first;
  std::uint32_t length;
};

// Sorted by first code point. The first two ranges never decide: every code
// point up to U+0377 is answered by the direct test.
constexpr SpaceRange spacechars[] = {
    {0x0020, 1}, {0x00A0, 1}, {0x1680, 1}, {0x2000, 11},
    {0x202F, 1}, {0x205F, 1}, {0x3000, 1},
};

}  // namespace

bool isSpace(char32_t c) noexcept {
  // 1. Up to U+0377: blank, the controls TAB..CR, no-break space.
  if (c <= 0x0377) return c == 0x0020 || (c >= 0x0009 && c <= 0x000D) || c == 0x00A0;

  // 2. Above: find the last range whose first code point is at most c, by
  //    halving [lo, hi); c is white space when it lies inside that range.
  std::size_t lo = 0;
  std::size_t hi = std::size(spacechars);
  while (hi - lo > 1) {
    const std::size_t mid = lo + (hi - lo) / 2;
    if (spacechars[mid].first <= c) {
      lo = mid;
    } else {
      hi = mid;
    }
  }
  const SpaceRange& r = spacechars[lo];
  return c >= r.first && c - r.first < r.length;
}

}  // namespace tc::numbers
