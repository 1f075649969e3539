// Steps of a built-in single-byte code page: decoding is one table lookup per
// byte, encoding two (the block offset, then the byte).
#pragma once

#include <string>

#include "streams/codec/SingleByteTables.h"
#include "streams/codec/TextEncoding.h"

namespace tc::streams {

CodingProgress singleByteDecode(const SingleByteCP& cp, ByteBuffer& input, CharBuffer& output);
CodingProgress singleByteEncode(const SingleByteCP& cp, CharBuffer& input, ByteBuffer& output);

// The byte of code point c in cp, or -1 when it has none.
int singleByteOf(const SingleByteCP& cp, char32_t c) noexcept;

TextEncodingRef mkSingleByteEncoding(std::u32string name, CodingFailureMode mode,
                                     const SingleByteCP& cp);

}  // namespace tc::streams
