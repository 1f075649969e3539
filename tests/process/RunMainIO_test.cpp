// The runner's event handler and the end of the dialogue: the handler asks
// for the interrupt and waits until the main flow has taken it; an interrupt
// sent before the dialogue returns ends the process with 252, not in order.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "platform/Platform.h"
#include "process/ConsoleEvents.h"
#include "process/Interrupt.h"
#include "process/ProgramName.h"
#include "process/RunMainIO.h"
#include "process/support/Child.h"

namespace tc::process {
namespace {

using testing::kBodyReturned;
using testing::runInChild;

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
