// The orderly process end.
#pragma once

namespace tc::process {

// Flushes the standard Handles (ignoring failures), withdraws the default
// console handler, ends the I/O workers and ends the process through the C
// runtime's exit with status, which runs the exit-time code.
[[noreturn]] void shutdownAndExit(int status);

}  // namespace tc::process
