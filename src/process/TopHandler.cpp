// Classification by rethrowing the failure into a chain of handlers; the
// whole handler runs inside a catch-all loop, so a failure of its own
// restarts it from the flush.
#include "process/TopHandler.h"

#include <cerrno>

#include "process/failure/AsyncException.h"
#include "process/failure/IOException.h"
#include "process/failure/Interrupt.h"
#include "process/Report.h"
#include "process/ShutdownAndExit.h"
#include "process/StdFlush.h"
#include "process/StackOverflowReport.h"
#include "streams/codec/ForeignText.h"
#include "streams/handle/StdHandles.h"

namespace tc::process {
namespace {

// A write to stdout whose reader has gone: the one escaped failure that ends
// the process silently with status 0.
bool isBrokenStdoutPipe(const IOException& e) {
  return e.ioe_type() == IOErrorType::ResourceVanished && e.ioe_errno() == EPIPE &&
         e.ioe_handle() != nullptr && e.ioe_handle() == streams::stdoutHandle();
}

// The text of a failure for its report.
std::u32string failureText(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const IOException& e) {
    return showIOException(e);
  } catch (const std::exception& e) {
    return streams::decodeForeign(e.what());
  } catch (...) {
    return U"unknown exception";
  }
}

// After the flush: ends the process by the failure's class (a stack overflow
// reports and ends with 2, an interrupt with 252, a broken stdout pipe
// silently with 0; anything else is reported and ends with 1).
[[noreturn]] void classifyAndEnd(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const StackOverflow&) {
    writeReportBytes(stackOverflowReport());
    shutdownAndExit(2);
  } catch (const UserInterrupt&) {
    shutdownAndExit(252);
  } catch (const IOException& e) {
    if (isBrokenStdoutPipe(e)) shutdownAndExit(0);
  } catch (...) {
  }
  reportError(failure);
  shutdownAndExit(1);
}

}  // namespace

void reportError(const std::exception_ptr& failure) noexcept {
  flushStdout();
  try {
    writeReport(failureText(failure));
  } catch (...) {
    // A report that cannot be made is left out; the status stays.
  }
}

void topHandler(std::exception_ptr failure) noexcept {
  MaskInterrupts held;
  for (;;) {
    try {
      flushStdHandles();
      classifyAndEnd(failure);
    } catch (...) {
      failure = std::current_exception();
    }
  }
}

}  // namespace tc::process
