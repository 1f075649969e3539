// The codec of every code page without one of the program's own: the
// platform's conversion functions, between the code page and UTF-16, driven
// run by run so that the elements before a bad one are converted first.
#pragma once

#include <cstdint>

#include "streams/codec/TextEncoding.h"

namespace tc::streams {

// Making a decoder or encoder opens the platform's conversion of codePage and
// raises the failure "GetCPInfo <codePage>" when the platform cannot convert it.
TextEncodingRef mkPlatformEncoding(CodingFailureMode mode, std::uint32_t codePage);

}  // namespace tc::streams
