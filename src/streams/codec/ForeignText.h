// Conversions of the texts exchanged with the C runtime (error messages,
// reports): the run's code page in the mode that skips what cannot be
// converted, so these never fail.
#pragma once

#include <string>
#include <string_view>

#include "process/failure/IOException.h"

namespace tc::streams {

std::u32string decodeForeign(std::string_view bytes);
std::string encodeForeign(std::u32string_view text);

// errnoToIOError(location, e) with no Handle and no file name, its
// description the platform's text for e decoded by decodeForeign. The record
// of every failed device or conversion call of the stream layer.
process::IOException errnoFailure(std::u32string location, int e);

}  // namespace tc::streams
