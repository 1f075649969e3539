// The flushes of the standard output Handles that the top-level failure
// handler and the orderly process end make before anything else.
#pragma once

namespace tc::process {

// Flushes stdout, ignoring every failure, an interrupt taken while the flush
// waits included.
void flushStdout() noexcept;

// Flushes stdout, then stderr (making it when needed), each as flushStdout.
void flushStdHandles() noexcept;

}  // namespace tc::process
