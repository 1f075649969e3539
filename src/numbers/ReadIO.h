// Reading a reply line as one number.
#pragma once

#include <string_view>

namespace tc::numbers {

// The binary64 value of a reply line that is exactly one number; otherwise
// raises the IOException userError("readIO: no parse").
double readIO(std::u32string_view line);

}  // namespace tc::numbers
