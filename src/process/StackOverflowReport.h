// Stack overflow of the main flow: two report lines, the main flow's stack
// size and how to raise it, then status 2.
#pragma once

#include <string>

namespace tc::process {

// The bytes of both report lines, as reportBytes composes them.
std::string stackOverflowReport();

// Composes the report now (an overflowing flow can compose nothing) and has
// the platform write it and end with status 2 when the calling thread's stack
// overflows. Precondition: the program name is set; called on the main flow.
// False when the platform cannot catch the overflow.
bool installStackOverflowHandler();

}  // namespace tc::process
