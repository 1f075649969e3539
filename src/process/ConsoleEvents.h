// Console control events and their two handlers. The default handler,
// registered at start-up, answers Ctrl+C and Ctrl+Break until the system's
// handler is registered: it reports "interrupted" and ends with status 252.
// The system's handler queues every event it takes for an event handler that
// runs on a task thread of its own; afterwards the default handler sees only
// the events that the system's handler declines.
#pragma once

#include <cstdint>
#include <optional>

namespace tc::process {

// The platform's event codes: 0 ControlC, 1 Break, 2 Close, 5 Logoff,
// 6 Shutdown.
enum class ConsoleEvent { ControlC, Break, Close, Logoff, Shutdown };
std::optional<ConsoleEvent> consoleEventOf(std::uint32_t code) noexcept;

using ConsoleEventHandler = void (*)(ConsoleEvent);

// Starts the thread that takes the platform's console control events and
// registers shutdown_handler with it. False when that fails.
bool installDefaultConsoleHandler();

// Registers generic_handler, asked before shutdown_handler from now on, and
// starts the task thread that runs handler for each queued event and then
// pulses the console-event completion signal with its code. False (nothing
// registered) when the task thread cannot be started.
bool installHandler(ConsoleEventHandler handler);

// One event as the platform's handler thread delivers it: to generic_handler
// when registered, then to shutdown_handler when declined. True when handled.
bool dispatchConsoleEvent(std::uint32_t code);

// Hands every event that has arrived to the handlers, as the platform's
// handler thread would, and then tells whether a Ctrl+C or Ctrl+Break queued
// for the event handler so far has not been answered yet: its interrupt is
// asked for then, or about to be. For the end of the dialogue, which must
// not end the process before an interrupt already sent.
bool consoleInterruptUnanswered();

// Codes 0 and 1: the first one reports "interrupted" and ends the process
// with 252; once the state is interrupting, one ends it at once with 252 and
// no report. Other codes: declined (false).
bool shutdown_handler(std::uint32_t code);

// Code 2: declined (false). Any other: queued (dropped when 16 are pending),
// the task thread woken, true.
bool generic_handler(std::uint32_t code);

// The process starts to end: shutdown_handler's state becomes interrupting
// for good.
void withdrawDefaultConsoleHandler() noexcept;

}  // namespace tc::process
