// Small codecs for the stream tests, in the mode that reports failures:
// Latin-1 (one byte per code point, refusing code points above U+00FF) and
// well-formed UTF-8 (a sequence cut off by the end of the bytes at hand
// waits for more while it can still become well-formed).
#pragma once

#include "streams/TextEncoding.h"

namespace tc::streams::testing {

TextEncodingRef latin1();
TextEncodingRef utf8();

}  // namespace tc::streams::testing
