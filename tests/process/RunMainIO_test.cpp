// The end of the dialogue: an interrupt sent before the dialogue returns ends
// the process with 252, not in order.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include "platform/Platform.h"
#include "process/ConsoleEvents.h"
#include "process/ProgramName.h"
#include "process/RunMainIO.h"
#include "process/support/Child.h"

namespace tc::process {
namespace {

using testing::kBodyReturned;
using testing::runInChild;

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
