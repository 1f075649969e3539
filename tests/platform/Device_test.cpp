// The POSIX device layer: the console test, switching a terminal's line
// input on, reads and writes on pipes, the broken pipe, and non-blocking
// descriptors, which a read or write waits for as for blocking ones.
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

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

// A pipe whose two ends are non-blocking, as a parent may hand them over.
struct NonBlockingPipe {
  NonBlockingPipe() {
    EXPECT_EQ(::pipe2(fds, O_NONBLOCK), 0);
  }
  ~NonBlockingPipe() {
    closeEnd(0);
    closeEnd(1);
  }
  void closeEnd(int k) {
    if (fds[k] >= 0) ::close(fds[k]);
    fds[k] = -1;
  }
  // Writes until the pipe holds all it can.
  void fill() {
    const std::string chunk(4096, 'x');
    while (::write(fds[1], chunk.data(), chunk.size()) > 0) {
    }
    ASSERT_EQ(errno, EAGAIN);
  }
  void drain() {
    char buf[4096];
    while (::read(fds[0], buf, sizeof buf) > 0) {
    }
  }
  int fds[2] = {-1, -1};
};

// The read and write system calls that thread `tid` of this process has
// made (the kernel's I/O accounting); -1 when it cannot be read.
long ioSyscalls(pid_t tid) {
  std::ifstream io("/proc/self/task/" + std::to_string(tid) + "/io");
  long total = -1;
  for (std::string key; io >> key;) {
    long n = 0;
    io >> n;
    if (key == "syscr:" || key == "syscw:") total = (total < 0 ? 0 : total) + n;
  }
  return total;
}

// True once thread `tid` sleeps in the kernel (state S).
bool asleep(pid_t tid) {
  std::ifstream stat("/proc/self/task/" + std::to_string(tid) + "/stat");
  std::string line;
  std::getline(stat, line);
  const std::size_t close = line.rfind(')');
  return close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'S';
}

// One device call on a thread of its own, observed from outside.
class DeviceCallThread {
 public:
  explicit DeviceCallThread(std::function<IoResult()> call)
      : thread_([this, call] {
          tid_.store(::gettid());
          result_ = call();
          done_.store(true);
        }) {}
  ~DeviceCallThread() {
    if (thread_.joinable()) thread_.join();
  }
  // Waits (up to 5 s) until the call has made a system call and sleeps.
  bool settled() const {
    for (int i = 0; i < 5000; ++i) {
      const pid_t tid = tid_.load();
      if (tid != 0 && !done_.load() && ioSyscalls(tid) > 0 && asleep(tid)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }
  pid_t tid() const { return tid_.load(); }
  bool done() const { return done_.load(); }
  IoResult result() {
    thread_.join();
    return result_;
  }

 private:
  std::atomic<pid_t> tid_{0};
  std::atomic<bool> done_{false};
  IoResult result_{};
  std::thread thread_;
};

TEST(Device, NonBlockingDescriptorsWaitLikeBlockingOnes) {
  ignoreBrokenPipeSignal();
  struct Case {
    const char* name;
    bool write;                                // the call writes (else reads)
    std::function<void(NonBlockingPipe&)> then;  // what the other side does meanwhile
    IoResult expected;
  };
  const Case cases[] = {
      {"read of an empty pipe: the writer writes later", false,
       [](NonBlockingPipe& p) { ASSERT_EQ(::write(p.fds[1], "212\n", 4), 4); }, {4, 0}},
      {"read of an empty pipe: the writer closes later", false,
       [](NonBlockingPipe& p) { p.closeEnd(1); }, {0, 0}},
      {"write to a full pipe: the reader reads later", true,
       [](NonBlockingPipe& p) { p.drain(); }, {3, 0}},
      {"write to a full pipe: the reader goes away later", true,
       [](NonBlockingPipe& p) { p.closeEnd(0); }, {-1, EPIPE}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NonBlockingPipe p;
    if (c.write) p.fill();
    char buf[16];
    DeviceCallThread call([&] {
      return c.write ? deviceWrite(p.fds[1], "abc", 3) : deviceRead(p.fds[0], buf, sizeof buf);
    });
    // Waiting costs no system calls: a loop that tried again and again would
    // never sleep, and would add thousands in this pause.
    if (call.settled()) {
      const long before = ioSyscalls(call.tid());
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      EXPECT_EQ(ioSyscalls(call.tid()), before);
      EXPECT_FALSE(call.done());
    } else {
      ADD_FAILURE() << "the call does not sleep until the other side acts";
    }
    c.then(p);
    const IoResult r = call.result();
    EXPECT_EQ(r.count, c.expected.count);
    EXPECT_EQ(r.error, c.expected.error);
  }
}

}  // namespace
}  // namespace tc::platform
