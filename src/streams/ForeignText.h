// Conversions of the texts exchanged with the C runtime (error messages,
// reports): the run's code page in the mode that skips what cannot be
// converted, so these never fail.
#pragma once

#include <string>
#include <string_view>

namespace tc::streams {

std::u32string decodeForeign(std::string_view bytes);
std::string encodeForeign(std::u32string_view text);

}  // namespace tc::streams
