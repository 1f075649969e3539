// The main flow lives until the process ends (topHandler and the orderly end
// run on it), so the event handler needs no test of whether it still exists.
#include "process/RunMainIO.h"

#include <exception>

#include "process/failure/AsyncException.h"
#include "process/failure/Interrupt.h"
#include "process/Report.h"
#include "process/TopHandler.h"

namespace tc::process {

void onConsoleEvent(ConsoleEvent event) {
  switch (event) {
    case ConsoleEvent::ControlC:
    case ConsoleEvent::Break:
    case ConsoleEvent::Close:
      raiseUserInterrupt();
      // Delivered once the main flow has taken it, which clears the request.
      awaitInterruptTaken();
      return;
    case ConsoleEvent::Logoff:
    case ConsoleEvent::Shutdown:
      return;
  }
}

void runMainIO(void (*program)()) {
  try {
    if (!installHandler(onConsoleEvent)) {
      writeReport(U"warning: unable to install console event handler");
    }
    program();
    // The dialogue has ended. A Ctrl+C or Ctrl+Break sent before is taken
    // now at the latest, also when its event handler has not yet asked for
    // the interrupt: the process ends with it rather than in order.
    const bool unanswered = consoleInterruptUnanswered();
    if (claimInterrupt() || unanswered) throw UserInterrupt();
  } catch (...) {
    topHandler(std::current_exception());
  }
}

}  // namespace tc::process
