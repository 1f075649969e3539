// The I/O worker pool: workers started on demand and kept, outcomes passed
// through unchanged, interrupted waits that abandon their request, console
// reads aborted by a console event, and the end of the workers.
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "streams/support/FakeDevice.h"
#include "streams/support/StreamFixture.h"
#include "process/AsyncException.h"
#include "process/Interrupt.h"
#include "streams/IOManager.h"

namespace tc::streams::testing {
namespace {

using IOManagerTest = StreamTest;

TEST_F(IOManagerTest, SteadyDialogueKeepsOneWorker) {
  const std::uint32_t before = ioWorkerCount();
  const char byte = 'x';
  for (int i = 0; i < 500; ++i) {
    const platform::IoResult r = asyncWrite(1, DescriptorKind::File, 1, &byte);
    ASSERT_EQ(r.count, 1);
    // The first request of the run starts exactly one worker; later ones
    // reuse it.
    ASSERT_EQ(ioWorkerCount(), before == 0 ? 1u : before) << "request " << i;
  }
  EXPECT_EQ(dev.writes().size(), 500u);
}

TEST_F(IOManagerTest, OutcomesPassUnchanged) {
  char buf[16];
  const char data[] = "abcdef";
  struct Case {
    const char* name;
    std::function<void(FakeDevice&)> script;
    bool write;
    long count;
    int error;
  } cases[] = {
      {"write takes all", [](FakeDevice&) {}, true, 6, 0},
      {"short write", [](FakeDevice& d) { d.takeOnly(3); }, true, 3, 0},
      {"broken pipe", [](FakeDevice& d) { d.failWrite(EPIPE); }, true, -1, EPIPE},
      {"full disk", [](FakeDevice& d) { d.failWrite(ENOSPC); }, true, -1, ENOSPC},
      {"read delivers", [](FakeDevice& d) { d.deliver("12\n"); }, false, 3, 0},
      {"read error", [](FakeDevice& d) { d.failRead(EIO); }, false, -1, EIO},
      // Not an aborted console read: 0 bytes are the end of input.
      {"end of input", [](FakeDevice& d) { d.endOfInput(); }, false, 0, 0},
  };
  for (const Case& c : cases) {
    c.script(dev);
    const platform::IoResult r = c.write ? asyncWrite(1, DescriptorKind::File, 6, data)
                                         : asyncRead(0, DescriptorKind::File, sizeof buf, buf);
    EXPECT_EQ(r.count, c.count) << c.name;
    EXPECT_EQ(r.error, c.error) << c.name;
  }
}

TEST_F(IOManagerTest, ManyAskersAtOnceEachGetTheirOwnOutcome) {
  // More askers than the queue has slots: submitters wait for room, more
  // workers start, and every outcome must reach the thread that asked.
  // Thread k writes k + 1 bytes, so a misdelivered outcome shows.
#ifdef TEMPCONV_SANITIZED
  constexpr int kRequests = 50;
#else
  constexpr int kRequests = 300;
#endif
  constexpr int kAskers = 20;
  const std::string data(kAskers, 'x');
  std::atomic<int> wrong{0};
  std::vector<std::thread> askers;
  for (int k = 0; k < kAskers; ++k) {
    askers.emplace_back([&, k] {
      for (int i = 0; i < kRequests; ++i) {
        const auto len = static_cast<std::size_t>(k) + 1;
        const platform::IoResult r = asyncWrite(1, DescriptorKind::File, len, data.data());
        if (r.count != k + 1 || r.error != 0) ++wrong;
      }
    });
  }
  for (std::thread& t : askers) t.join();
  EXPECT_EQ(wrong.load(), 0);
  EXPECT_EQ(dev.writes().size(), static_cast<std::size_t>(kAskers * kRequests));
}

TEST_F(IOManagerTest, InterruptAbandonsTheAwaitedRequest) {
  dev.blockRead();
  dev.deliver("late");
  std::thread raiser([&] {
    dev.waitUntilBlocked();
    process::raiseUserInterrupt();
  });
  char buf[8];
  EXPECT_THROW(asyncRead(0, DescriptorKind::File, sizeof buf, buf), process::UserInterrupt);
  raiser.join();
  EXPECT_FALSE(process::interruptPending());
  // The worker finishes the read; its outcome goes nowhere, and the next
  // request gets its own.
  dev.releaseRead();
  dev.waitIdle();
  dev.deliver("next");
  const platform::IoResult r = asyncRead(0, DescriptorKind::File, sizeof buf, buf);
  EXPECT_EQ(r.count, 4);
  EXPECT_EQ(std::string(buf, 4), "next");
}

TEST_F(IOManagerTest, InterruptAskedBeforeSubmittingSubmitsNothing) {
  process::raiseUserInterrupt();
  const char byte = 'x';
  EXPECT_THROW(asyncWrite(1, DescriptorKind::File, 1, &byte), process::UserInterrupt);
  EXPECT_TRUE(dev.writeCalls().empty());
}

TEST_F(IOManagerTest, AbortedConsoleReadIsReadAgainAfterThePulse) {
  dev.abortedRead();
  dev.deliver("212\r\n");
  // The pulse may come while the aborted read is still returning: the
  // worker must not sleep through it.
  std::thread events([&] {
    while (dev.readCalls() == 0) std::this_thread::yield();
    pulseConsoleEventCompletion(0);
  });
  char buf[16];
  const platform::IoResult r = asyncRead(0, DescriptorKind::File, sizeof buf, buf);
  events.join();
  EXPECT_EQ(r.count, 5);
  EXPECT_EQ(dev.readCalls(), 2);
}

TEST_F(IOManagerTest, AbortedConsoleReadOfAnAbandonedRequestEndsWithoutOutcome) {
  dev.abortedRead();
  std::atomic<bool> thrown{false};
  std::thread events([&] {
    while (dev.readCalls() == 0) std::this_thread::yield();
    process::raiseUserInterrupt();
    while (!thrown) std::this_thread::yield();
    pulseConsoleEventCompletion(1);
  });
  char buf[16];
  try {
    asyncRead(0, DescriptorKind::File, sizeof buf, buf);
    ADD_FAILURE() << "no interrupt";
  } catch (const process::UserInterrupt&) {
    thrown = true;
  }
  events.join();
  // The worker gave the read up instead of reading again; the next request
  // is the second read of the device.
  dev.deliver("x");
  const platform::IoResult r = asyncRead(0, DescriptorKind::File, sizeof buf, buf);
  EXPECT_EQ(r.count, 1);
  EXPECT_EQ(dev.readCalls(), 2);
}

TEST_F(IOManagerTest, ShutdownEndsTheWorkersAndLaterRequestsStillComplete) {
  // In a fresh child process: the exit event stays set for the rest of a
  // run, and a forked copy of this process would lack its workers.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        const char byte = 'x';
        asyncWrite(1, DescriptorKind::File, 1, &byte);
        shutdownIOManager();
        for (int i = 0; i < 10000 && ioWorkerCount() != 0; ++i) {
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        const bool ended = ioWorkerCount() == 0;
        const platform::IoResult r = asyncWrite(1, DescriptorKind::File, 1, &byte);
        std::_Exit(ended && r.count == 1 ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace tc::streams::testing
