// State shared by the platform's handler thread, the task thread and the main
// flow. It is made once and never destroyed, because both threads keep
// running while the process's exit-time code runs. The dispatch lock orders
// each event against the registration of generic_handler, so an event is
// answered by exactly one of the two handler chains; events are taken from
// the platform under it too, so that under it every event sent so far is
// either still with the platform or already handed to a handler.
#include "process/ConsoleEvents.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/Platform.h"
#include "process/ConsoleEventQueue.h"
#include "process/Report.h"
#include "streams/pool/IOManager.h"

namespace tc::process {
namespace {

struct State {
  std::mutex dispatch;
  bool genericRegistered = false;          // guarded by dispatch
  std::atomic<bool> interrupting{false};   // shutdown_handler's state
  ConsoleEventHandler handler = nullptr;   // set before genericRegistered
  std::mutex queueLock;
  std::condition_variable queueReady;
  ConsoleEventQueue queue;                 // guarded by queueLock
  // Ctrl+C and Ctrl+Break events queued whose event handler has not yet
  // returned.
  std::atomic<std::uint32_t> interruptsUnanswered{0};
};

State& state() {
  static State* const s = new State();
  return *s;
}

// Ctrl+C and Ctrl+Break: the codes whose event handler raises an interrupt.
bool interrupts(std::uint32_t code) noexcept { return code == 0 || code == 1; }

// The task thread: each queued code becomes one run of the event handler.
[[noreturn]] void runEventTasks() {
  State& s = state();
  for (;;) {
    std::uint32_t code;
    {
      std::unique_lock lock(s.queueLock);
      std::optional<std::uint32_t> next;
      s.queueReady.wait(lock, [&] { return (next = s.queue.pop()).has_value(); });
      code = *next;
    }
    const std::optional<ConsoleEvent> event = consoleEventOf(code);
    if (event) {
      s.handler(*event);
      streams::pulseConsoleEventCompletion(code);
    }
    if (interrupts(code)) s.interruptsUnanswered.fetch_sub(1);
  }
}

bool dispatchLocked(State& s, std::uint32_t code) {
  if (s.genericRegistered && generic_handler(code)) return true;
  return shutdown_handler(code);
}

// Every event that has arrived, from the platform to the handlers.
void handArrivedEvents(State& s) {
  std::lock_guard lock(s.dispatch);
  for (std::int32_t code; (code = platform::takeConsoleEvent()) >= 0;) {
    dispatchLocked(s, static_cast<std::uint32_t>(code));
  }
}

[[noreturn]] void takePlatformEvents() {
  State& s = state();
  for (;;) {
    platform::awaitConsoleEventArrival();
    handArrivedEvents(s);
  }
}

}  // namespace

std::optional<ConsoleEvent> consoleEventOf(std::uint32_t code) noexcept {
  switch (code) {
    case 0: return ConsoleEvent::ControlC;
    case 1: return ConsoleEvent::Break;
    case 2: return ConsoleEvent::Close;
    case 5: return ConsoleEvent::Logoff;
    case 6: return ConsoleEvent::Shutdown;
    default: return std::nullopt;
  }
}

bool installDefaultConsoleHandler() {
  state();
  try {
    std::thread(takePlatformEvents).detach();
    return true;
  } catch (const std::system_error&) {
    return false;
  }
}

bool installHandler(ConsoleEventHandler handler) {
  State& s = state();
  std::lock_guard lock(s.dispatch);
  s.handler = handler;
  try {
    std::thread(runEventTasks).detach();
  } catch (const std::system_error&) {
    return false;
  }
  s.genericRegistered = true;
  return true;
}

bool dispatchConsoleEvent(std::uint32_t code) {
  State& s = state();
  std::lock_guard lock(s.dispatch);
  return dispatchLocked(s, code);
}

bool consoleInterruptUnanswered() {
  State& s = state();
  handArrivedEvents(s);
  return s.interruptsUnanswered.load() != 0;
}

bool shutdown_handler(std::uint32_t code) {
  if (code != 0 && code != 1) return false;
  if (state().interrupting.exchange(true)) platform::exitImmediately(252);
  // Before the dialogue starts nothing has been written or buffered, so the
  // orderly end would have nothing to flush; ending here stops every flow
  // without running its handlers.
  writeReport(U"interrupted");
  platform::exitImmediately(252);
}

bool generic_handler(std::uint32_t code) {
  if (code == 2) return false;
  State& s = state();
  {
    std::lock_guard lock(s.queueLock);
    // A seventeenth pending code is dropped; one kept is unanswered from
    // now on, before its task can answer it.
    if (s.queue.push(code) && interrupts(code)) s.interruptsUnanswered.fetch_add(1);
  }
  s.queueReady.notify_one();
  return true;
}

void withdrawDefaultConsoleHandler() noexcept { state().interrupting.store(true); }

}  // namespace tc::process
