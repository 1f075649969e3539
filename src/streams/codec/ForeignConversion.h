// Conversion of a whole text with a codec in the mode that skips what cannot
// be converted; the foreign-text conversions use it with the run's foreign
// encoding.
#pragma once

#include <string>
#include <string_view>

#include "streams/codec/TextEncoding.h"

namespace tc::streams {

// Never fail: refused elements and a cut-off sequence at the end are dropped.
// When the codec cannot be made, only ASCII passes. `encoding` should be in
// IgnoreCodingFailure; in ErrorOnCodingFailure its recovery raises.
std::u32string decodeSkipping(const TextEncoding& encoding, std::string_view bytes);
std::string encodeSkipping(const TextEncoding& encoding, std::u32string_view text);

}  // namespace tc::streams
