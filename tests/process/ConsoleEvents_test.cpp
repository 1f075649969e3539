// Console control events in a child process each: the start-up window, the
// key that arrives while the process ends, the codes that are declined, the
// queue of the system's handler feeding the event handler, the runner's event
// handler, which waits until the main flow has taken its interrupt, and an
// interrupt sent just before the dialogue returns, which ends the process
// with 252 rather than in order.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/Platform.h"
#include "process/ConsoleEvents.h"
#include "process/failure/Interrupt.h"
#include "process/ProgramName.h"
#include "process/RunMainIO.h"
#include "process/support/Child.h"

namespace tc::process {
namespace {

using testing::kBodyReturned;
using testing::runInChild;

TEST(DefaultConsoleHandler, EndsWith252) {
  const struct {
    const char* name;
    std::function<void()> body;
    std::string err;
  } cases[] = {
      {"Ctrl+C in the start-up window", [] { dispatchConsoleEvent(0); }, "tempconv: interrupted\r\n"},
      {"Ctrl+Break in the start-up window", [] { dispatchConsoleEvent(1); },
       "tempconv: interrupted\r\n"},
      {"a key while the process ends: at once, no report",
       [] {
         withdrawDefaultConsoleHandler();
         dispatchConsoleEvent(0);
       },
       ""},
      {"the signal itself, taken by the event thread",
       [] {
         platform::prepareProcessSignals();
         if (!installDefaultConsoleHandler()) return;
         ::kill(::getpid(), SIGINT);
         ::pause();
       },
       "tempconv: interrupted\r\n"},
  };
  for (const auto& c : cases) {
    const testing::ChildResult r = runInChild([&] {
      setProgramName("tempconv");
      c.body();
    });
    EXPECT_EQ(r.err, c.err) << c.name;
    EXPECT_TRUE(r.exited && r.status == 252) << c.name << ": status " << r.status;
  }
}

TEST(DefaultConsoleHandler, DeclinesEveryOtherCode) {
  const testing::ChildResult r = runInChild([] {
    for (std::uint32_t code : {2u, 5u, 6u, 7u}) {
      if (dispatchConsoleEvent(code)) ::_exit(1);
    }
  });
  EXPECT_EQ(r.err, "");
  EXPECT_TRUE(r.exited && r.status == kBodyReturned) << r.status;
}

// The events that reach the event handler, in a child of its own.
std::mutex seenLock;
std::condition_variable seenChanged;
std::vector<ConsoleEvent> seen;

void record(ConsoleEvent e) {
  std::lock_guard lock(seenLock);
  seen.push_back(e);
  seenChanged.notify_all();
}

void awaitSeen(std::size_t n) {
  std::unique_lock lock(seenLock);
  seenChanged.wait_for(lock, std::chrono::seconds(5), [&] { return seen.size() >= n; });
}

// Ends the child with 0 when the handler has seen exactly `expected`.
[[noreturn]] void expectSeen(const std::vector<ConsoleEvent>& expected) {
  awaitSeen(expected.size());
  std::this_thread::sleep_for(std::chrono::milliseconds(50));  // nothing more may come
  std::lock_guard lock(seenLock);
  ::_exit(seen == expected ? 0 : 1);
}

TEST(SystemConsoleHandler, QueuesEventsForTheEventHandler) {
  const testing::ChildResult r = runInChild([] {
    if (!installHandler(record)) ::_exit(2);
    if (dispatchConsoleEvent(2)) ::_exit(3);  // Close: declined by both handlers
    for (std::uint32_t code : {0u, 5u, 6u, 9u, 1u}) {
      if (!dispatchConsoleEvent(code)) ::_exit(4);
    }
    // Code 9 is taken and queued but names no event.
    expectSeen({ConsoleEvent::ControlC, ConsoleEvent::Logoff, ConsoleEvent::Shutdown,
                ConsoleEvent::Break});
  });
  EXPECT_EQ(r.err, "");
  EXPECT_TRUE(r.exited && r.status == 0) << r.status;
}

TEST(SystemConsoleHandler, TakesTheSignalsOnceRegistered) {
  const testing::ChildResult r = runInChild([] {
    platform::prepareProcessSignals();
    if (!installDefaultConsoleHandler() || !installHandler(record)) ::_exit(2);
    ::kill(::getpid(), SIGQUIT);
    awaitSeen(1);
    ::kill(::getpid(), SIGINT);
    expectSeen({ConsoleEvent::Break, ConsoleEvent::ControlC});
  });
  EXPECT_EQ(r.err, "");
  EXPECT_TRUE(r.exited && r.status == 0) << r.status;
}

// Polls `done` for up to 5 s.
bool becomes(const std::function<bool()>& done) {
  for (int i = 0; i < 5000 && !done(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return done();
}

TEST(EventHandler, WaitsUntilTheInterruptIsTaken) {
  // Shared with the handler's thread, which is left behind if it never wakes.
  const auto returned = std::make_shared<std::atomic<bool>>(false);
  std::thread handler([returned] {
    onConsoleEvent(ConsoleEvent::ControlC);
    *returned = true;
  });
  ASSERT_TRUE(becomes([] { return interruptPending(); }));
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(*returned);
  EXPECT_TRUE(claimInterrupt());
  EXPECT_TRUE(becomes([&] { return returned->load(); })) << "the take did not wake the handler";
  if (*returned) {
    handler.join();
  } else {
    handler.detach();
  }

  onConsoleEvent(ConsoleEvent::Logoff);  // returns at once
  EXPECT_FALSE(interruptPending());
}

TEST(RunMainIO, AnInterruptSentBeforeTheDialogueReturnsIsTaken) {
  const struct {
    const char* name;
    void (*dialogue)();
    int status;
  } cases[] = {
      {"Ctrl+C just before the return", [] { ::kill(::getpid(), SIGINT); }, 252},
      {"Ctrl+Break just before the return", [] { ::kill(::getpid(), SIGQUIT); }, 252},
      {"no event: the orderly end", [] {}, kBodyReturned},
  };
  for (const auto& c : cases) {
    const testing::ChildResult r = runInChild([&] {
      platform::prepareProcessSignals();
      setProgramName("tempconv");
      if (!installDefaultConsoleHandler()) ::_exit(2);
      runMainIO(c.dialogue);
    });
    EXPECT_EQ(r.err, "") << c.name;
    EXPECT_TRUE(r.exited && r.status == c.status) << c.name << ": status " << r.status;
  }
}

}  // namespace
}  // namespace tc::process
