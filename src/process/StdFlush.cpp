// Flushes that never fail: the handler or the process end that makes them
// goes on with its own failure or status whatever happens to the flush.
#include "process/StdFlush.h"

#include "streams/handle/StdHandles.h"
#include "streams/text/TextOutput.h"

namespace tc::process {
namespace {

void flushIgnoringFailures(const streams::HandleRef& (*handle)()) noexcept {
  try {
    streams::hFlush(handle());
  } catch (...) {
    // Ignored, UserInterrupt included.
  }
}

}  // namespace

void flushStdout() noexcept { flushIgnoringFailures(streams::stdoutHandle); }

void flushStdHandles() noexcept {
  flushIgnoringFailures(streams::stdoutHandle);
  flushIgnoringFailures(streams::stderrHandle);
}

}  // namespace tc::process
