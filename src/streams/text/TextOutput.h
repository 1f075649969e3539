// Text output on a Handle: texts, single characters, and the flush of pending
// bytes. LF in a text stands for the Handle's output line end. Every
// operation raises an IOException on failure.
#pragma once

#include <string_view>

#include "streams/handle/StdHandles.h"

namespace tc::streams {

void hPutStr(const HandleRef& h, std::u32string_view text);
void hPutStrLn(const HandleRef& h, std::u32string_view text);
void hPutChar(const HandleRef& h, char32_t c);
void hFlush(const HandleRef& h);

void putStr(std::u32string_view text);    // hPutStr on stdout
void putStrLn(std::u32string_view text);  // hPutStrLn on stdout

}  // namespace tc::streams
