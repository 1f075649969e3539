// The runner of the dialogue: registers the system's console control handler
// and runs the dialogue under the top-level failure handler.
#pragma once

#include "process/ConsoleEvents.h"

namespace tc::process {

// Registers the system's handler with onConsoleEvent (reporting "warning:
// unable to install console event handler" when that fails) and runs
// program. Returns when program returns, unless a Ctrl+C or Ctrl+Break sent
// before is still to be taken: that UserInterrupt, and every failure that
// escapes either, goes to topHandler, which does not return.
void runMainIO(void (*program)());

// The event handler: ControlC, Break and Close raise UserInterrupt in the main
// flow and wait until it has been taken; Logoff and Shutdown do nothing.
void onConsoleEvent(ConsoleEvent event);

}  // namespace tc::process
