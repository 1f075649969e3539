// The orderly end: flush, stop what runs besides the main flow, exit. The
// console event threads are left running: they touch only state that is never
// destroyed, and the process's end stops them.
#include "process/ShutdownAndExit.h"

#include "platform/Platform.h"
#include "process/ConsoleEvents.h"
#include "process/StdFlush.h"
#include "streams/pool/IOManager.h"

namespace tc::process {

void shutdownAndExit(int status) {
  flushStdHandles();
  withdrawDefaultConsoleHandler();
  try {
    streams::shutdownIOManager();
  } catch (...) {
    // The workers end with the process in any case.
  }
  platform::exitProcess(status);
}

}  // namespace tc::process
