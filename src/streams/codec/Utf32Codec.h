// UTF-32 steps in either byte order: 4 bytes per code point; surrogates and
// values above U+10FFFF are invalid both ways. No byte-order mark is read,
// skipped or written.
#pragma once

#include "streams/codec/ByteOrder.h"
#include "streams/codec/TextEncoding.h"

namespace tc::streams {

template <ByteOrder Order>
CodingProgress utf32Decode(ByteBuffer& input, CharBuffer& output);
template <ByteOrder Order>
CodingProgress utf32Encode(CharBuffer& input, ByteBuffer& output);

}  // namespace tc::streams
