// Line input: one line of code points without its line end.
#pragma once

#include <string>

#include "streams/handle/StdHandles.h"

namespace tc::streams {

// Raises an IOException at end of input before any character of a line, on a
// read error and on undecodable input.
std::u32string hGetLine(const HandleRef& h);
std::u32string getLine();  // hGetLine on stdin

}  // namespace tc::streams
