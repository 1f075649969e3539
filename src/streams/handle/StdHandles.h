// The three standard Handles, each made the first time anything uses it,
// exactly once per process, and never closed. (Named stdinHandle and so on
// because stdin, stdout and stderr are macros of the C library.)
#pragma once

#include <memory>

namespace tc::streams {

class Handle;
using HandleRef = std::shared_ptr<Handle>;

const HandleRef& stdinHandle();
const HandleRef& stdoutHandle();
const HandleRef& stderrHandle();

// True when stderr has been made (flushing it makes it).
bool stderrMade() noexcept;

}  // namespace tc::streams
