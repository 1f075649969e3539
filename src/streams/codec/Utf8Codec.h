// UTF-8 steps: decoding accepts exactly well-formed UTF-8 (no overlong forms,
// no surrogates, nothing above U+10FFFF) and lets a cut-off sequence wait for
// more bytes while the bytes present can still begin a valid one; encoding
// writes a code point whole or not at all.
#pragma once

#include "streams/codec/TextEncoding.h"

namespace tc::streams {

CodingProgress utf8Decode(ByteBuffer& input, CharBuffer& output);
CodingProgress utf8Encode(CharBuffer& input, ByteBuffer& output);

}  // namespace tc::streams
