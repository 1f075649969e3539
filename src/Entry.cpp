// The process entry: prepares signals, the program name and the handling of
// memory exhaustion, stack overflow and console control events, runs the
// dialogue under the top-level failure handler and ends with status 0 when
// the dialogue returns. The command line is read for the program name only.
#include "Main.h"
#include "platform/Platform.h"
#include "process/ConsoleEvents.h"
#include "process/OutOfMemory.h"
#include "process/ProgramName.h"
#include "process/Report.h"
#include "process/RunMainIO.h"
#include "process/ShutdownAndExit.h"
#include "process/StackOverflowReport.h"

int main(int argc, char** argv) {
  namespace process = tc::process;
  // Before any thread exists, so that every thread inherits the signal block.
  tc::platform::prepareProcessSignals();
  process::setProgramName(tc::platform::firstCommandLineArgument(argc > 0 ? argv[0] : nullptr));
  process::installOutOfMemoryHandler();
  process::installStackOverflowHandler();  // without it an overflow keeps its default end
  if (!process::installDefaultConsoleHandler()) {
    process::writeReport(U"warning: failed to install default console handler");
  }
  process::runMainIO(Main::main);
  process::shutdownAndExit(0);
}
