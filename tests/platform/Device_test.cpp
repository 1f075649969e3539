// The POSIX device layer: the console test, switching a terminal's line
// input on, reads and writes on pipes, the broken pipe.
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/Platform.h"

namespace tc::platform {
namespace {

// A pseudo-terminal pair, the nearest thing to a console here.
struct Pty {
  // The slave can be opened only after grantpt and unlockpt succeed. If a step fails, slave stays
  // negative and the tests skip. O_NOCTTY keeps the pair from becoming the controlling terminal of
  // the test process.
  Pty() {
    master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master >= 0 && ::grantpt(master) == 0 && ::unlockpt(master) == 0) {
      slave = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
    }
  }
  // Closes only what was opened, so a half-built pair is cleaned up too.
  ~Pty() {
    if (slave >= 0) ::close(slave);
    if (master >= 0) ::close(master);
  }
  int master = -1, slave = -1;
};

TEST(Console, TestAnswersTrueOnlyForATerminal) {
  int p[2];
  ASSERT_EQ(::pipe(p), 0);
  EXPECT_FALSE(isConsole(p[0]));
  EXPECT_FALSE(isConsole(p[1]));
  ::close(p[0]);
  ::close(p[1]);
  const int null = ::open("/dev/null", O_RDWR);
  EXPECT_FALSE(isConsole(null));  // a character device, but no terminal
  ::close(null);
  EXPECT_FALSE(isConsole(-1));
  Pty t;
  if (t.slave < 0) GTEST_SKIP() << "no pseudo-terminal";
  EXPECT_TRUE(isConsole(t.slave));
}

// Runs with echo off and on, because a call that forced ECHO either way would pass one of the two
// rounds.
TEST(Console, LineInputOnLeavesTheOtherFlags) {
  Pty t;
  if (t.slave < 0) GTEST_SKIP() << "no pseudo-terminal";
  for (const bool echo : {false, true}) {
    termios a;
    ASSERT_EQ(::tcgetattr(t.slave, &a), 0);
    // Line input is cleared first, so that finding it set afterwards proves the call did it.
    a.c_lflag &= ~static_cast<tcflag_t>(ICANON);
    if (echo) {
      a.c_lflag |= ECHO;
    } else {
      a.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    }
    ASSERT_EQ(::tcsetattr(t.slave, TCSANOW, &a), 0);
    EXPECT_TRUE(setConsoleLineInput(t.slave));
    termios b;
    ASSERT_EQ(::tcgetattr(t.slave, &b), 0);
    EXPECT_TRUE(b.c_lflag & ICANON);
    EXPECT_EQ((b.c_lflag & ECHO) != 0, echo);
  }
  int p[2];
  ASSERT_EQ(::pipe(p), 0);
  // A pipe has no terminal settings, so the call must report failure.
  EXPECT_FALSE(setConsoleLineInput(p[0]));
  ::close(p[0]);
  ::close(p[1]);
}

TEST(Device, PipeReadsWritesAndBrokenPipe) {
  // Must come before the write to the broken pipe below: by default SIGPIPE would end the test
  // process before EPIPE could be returned.
  ignoreBrokenPipeSignal();
  ignoreBrokenPipeSignal();  // idempotent
  int p[2];
  ASSERT_EQ(::pipe(p), 0);
  const IoResult w = deviceWrite(p[1], "abc", 3);
  EXPECT_EQ(w.count, 3);
  EXPECT_EQ(w.error, 0);
  char buf[8];
  const IoResult r = deviceRead(p[0], buf, sizeof buf);
  EXPECT_EQ(r.count, 3);
  ::close(p[1]);
  // With the write end closed and the three bytes consumed, the read reports end of file as count
  // 0.
  const IoResult end = deviceRead(p[0], buf, sizeof buf);
  EXPECT_EQ(end.count, 0);
  // An ordinary end of file must not be mistaken for a read cut short by a console event.
  EXPECT_FALSE(readAbortedByConsoleEvent(p[0], sizeof buf));
  ::close(p[0]);

  ASSERT_EQ(::pipe(p), 0);
  ::close(p[0]);
  // No reader is left, so the write fails with count -1 and the errno value in error.
  const IoResult broken = deviceWrite(p[1], "x", 1);
  EXPECT_EQ(broken.count, -1);
  EXPECT_EQ(broken.error, EPIPE);
  ::close(p[1]);

  const IoResult bad = deviceWrite(-1, "x", 1);
  EXPECT_EQ(bad.count, -1);
  EXPECT_EQ(bad.error, EBADF);
}

}  // namespace
}  // namespace tc::platform
