// UTF-16 steps in either byte order, in units of 2 bytes: a unit outside
// D800..DFFF is one code point, a high surrogate followed by a low one is a
// pair. No byte-order mark is read, skipped or written. The same rules turn
// code points into host-order UTF-16 units and back for the platform codec.
#pragma once

#include <cstddef>

#include "streams/codec/ByteOrder.h"
#include "streams/codec/TextEncoding.h"

namespace tc::streams {

template <ByteOrder Order>
CodingProgress utf16Decode(ByteBuffer& input, CharBuffer& output);
template <ByteOrder Order>
CodingProgress utf16Encode(CharBuffer& input, ByteBuffer& output);

inline bool isSurrogate(char32_t c) noexcept { return c >= 0xD800 && c <= 0xDFFF; }
// A code point that UTF-16 (and so every codec here) can carry.
inline bool isScalarValue(char32_t c) noexcept { return c <= 0x10FFFF && !isSurrogate(c); }

// The code point of the surrogate pair (hi, lo). Precondition: hi in
// D800..DBFF, lo in DC00..DFFF.
inline char32_t combineSurrogates(std::uint32_t hi, std::uint32_t lo) noexcept {
  return 0x10000 + ((hi - 0xD800) << 10) + (lo - 0xDC00);
}

}  // namespace tc::streams
