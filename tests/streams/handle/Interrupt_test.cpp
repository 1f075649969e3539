// Interrupts and Handle operations: held back inside the frame, taken at
// once while the operation waits for the device or for the lock; the state
// is put back, the Handle unlocked and the request abandoned.
#include <atomic>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "process/failure/AsyncException.h"
#include "process/failure/Interrupt.h"
#include "streams/handle/HandleFrame.h"
#include "streams/text/LineInput.h"
#include "streams/text/TextOutput.h"
#include "streams/support/StreamFixture.h"

namespace tc::streams::testing {
namespace {

using InterruptTest = StreamTest;

TEST_F(InterruptTest, EndsTheWaitForALineAndLeavesTheHandleUsable) {
  dev.deliver("ab");  // part of a line, then a read that blocks
  dev.blockRead();
  dev.deliver("late\n");
  const HandleRef h = input();
  std::thread raiser([&] {
    dev.waitUntilBlocked();
    process::raiseUserInterrupt();
  });
  EXPECT_THROW(hGetLine(h), process::UserInterrupt);
  raiser.join();
  // The abandoned read ends with its bytes unused. The Handle is unlocked;
  // as after a failed read, the characters taken for the unfinished line
  // are gone (their bytes were consumed through the byte buffer's cell).
  dev.releaseRead();
  dev.waitIdle();
  dev.deliver("next\n");
  EXPECT_EQ(utf8(hGetLine(h)), "next");
}

TEST_F(InterruptTest, EndsTheWaitForTheLock) {
  const HandleRef h = input();
  std::atomic<bool> inside{false}, release{false};
  std::thread holder([&] {
    withHandle_(U"hold", h, [&](const HandleState&) {
      inside = true;
      while (!release) std::this_thread::yield();  // not an interruptible wait
    });
  });
  while (!inside) std::this_thread::yield();
  std::thread raiser([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    process::raiseUserInterrupt();
  });
  EXPECT_THROW(hGetLine(h), process::UserInterrupt);
  raiser.join();
  release = true;
  holder.join();
  dev.deliver("x\n");
  EXPECT_EQ(utf8(hGetLine(h)), "x");
}

TEST_F(InterruptTest, HeldBackInsideTheFrameAndTakenAtItsEnd) {
  const HandleRef h = output(BufferMode::blockBuffering());
  bool checked = false;
  EXPECT_THROW(wantWritableHandle(U"op", h,
                                  [&](const HandleState& st) {
                                    process::raiseUserInterrupt();
                                    process::checkInterrupt();  // held back
                                    checked = true;
                                    st.haBuffers->clear();
                                  }),
               process::UserInterrupt);
  EXPECT_TRUE(checked);
  EXPECT_FALSE(process::interruptPending());
  hPutStr(h, U"ok");  // unlocked
  EXPECT_EQ(pending(h), "ok");
}

TEST_F(InterruptTest, HeldBackOutsideTooItStaysPending) {
  const HandleRef h = output(BufferMode::blockBuffering());
  {
    process::MaskInterrupts outer;
    hPutStr(h, U"a");
    process::raiseUserInterrupt();
    hPutStr(h, U"b");  // no wait for a device: nothing takes it
    EXPECT_TRUE(process::interruptPending());
  }
  EXPECT_THROW(process::checkInterrupt(), process::UserInterrupt);
  EXPECT_EQ(pending(h), "ab");
}

TEST_F(InterruptTest, PendingBeforeAnUnbufferedWriteWritesNothing) {
  const HandleRef h = output(BufferMode::noBuffering());
  process::raiseUserInterrupt();
  EXPECT_THROW(hPutStr(h, U"bye!"), process::UserInterrupt);
  EXPECT_TRUE(dev.writeCalls().empty());
  EXPECT_EQ(pending(h), "");
}

}  // namespace
}  // namespace tc::streams::testing
