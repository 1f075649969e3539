// The I/O worker pool: every device read and write of a standard stream runs
// on a worker thread while the asking thread waits for its outcome.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/Platform.h"

namespace tc::streams {

// What a descriptor is: a socket is read and written by the socket calls
// (no standard stream is one).
enum class DescriptorKind : bool { File, Socket };

// Submit one read or write and wait for its outcome {count or -1, errno}.
// The wait is interruptible: a requested interrupt abandons the request and
// raises UserInterrupt in the waiting thread.
platform::IoResult asyncRead(int fd, DescriptorKind kind, std::size_t len, void* buf);
platform::IoResult asyncWrite(int fd, DescriptorKind kind, std::size_t len, const void* buf);

// Sets abandonOp on the request's item if a worker is still working on it:
// its outcome is then discarded.
void abandonWorkRequest(std::uint32_t requestID);

// Set, yield once, reset: the console-event completion signal, for codes 0
// (Ctrl+C) and 1 (Ctrl+Break); other codes do nothing.
void pulseConsoleEventCompletion(std::uint32_t code);

// Ends the workers as the process ends: idle ones at once, busy ones when
// their item is done. A request made afterwards still gets a worker.
void shutdownIOManager();

// The number of worker threads (for tests and diagnostics).
std::uint32_t ioWorkerCount();

}  // namespace tc::streams
