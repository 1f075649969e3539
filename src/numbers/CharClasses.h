// The character classes of the reply grammar: the white-space set.
#pragma once

namespace tc::numbers {

// True for exactly 22 code points: U+0009..U+000D, U+0020, U+00A0, U+1680,
// U+2000..U+200A, U+202F, U+205F, U+3000.
bool isSpace(char32_t c) noexcept;

}  // namespace tc::numbers
