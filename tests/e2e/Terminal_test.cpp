// The dialogue at a terminal (a pseudo-terminal): the prompt is on the screen
// before the program waits, line input and echo stay on, and Ctrl+C or
// Ctrl+\ at the prompt ends the process with 252 and nothing more from it.
#include <gtest/gtest.h>

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "e2e/support/Run.h"

namespace tc::e2e {
namespace {

const std::string P = "Temp. in degrees F? ";

// The program on the slave side of a pseudo-terminal, killed when the test
// ends without reaping it.
class TerminalRun {
 public:
  TerminalRun() {
    pid_ = ::forkpty(&master_, nullptr, nullptr, nullptr);
    if (pid_ == 0) {
      char name[] = "tempconv";
      char locale[] = "LC_ALL=C.UTF-8";
      char* argv[] = {name, nullptr};
      char* envp[] = {locale, nullptr};
      ::execve(TEMPCONV_EXE, argv, envp);
      ::_exit(127);
    }
  }
  ~TerminalRun() {
    if (pid_ > 0 && !reaped_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) ::close(master_);
  }
  bool started() const { return pid_ > 0; }
  int master() const { return master_; }

  // Reads from the terminal until `until` has appeared (true), or the other
  // side has closed or `seconds` have passed (false). Everything read is
  // kept in screen().
  bool readUntil(const std::string& until, int seconds = 10) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (until.empty() || screen_.find(until) == std::string::npos) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) return false;
      pollfd p{master_, POLLIN, 0};
      if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
      char buf[4096];
      const ssize_t n = ::read(master_, buf, sizeof buf);
      if (n <= 0) return false;  // EIO: the slave side has closed
      screen_.append(buf, static_cast<std::size_t>(n));
    }
    return true;
  }
  void type(const std::string& keys) { ASSERT_EQ(::write(master_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size())); }

  // Waits up to `seconds` for the exit; -1 on a signal or timeout.
  int exitStatus(int seconds = 10) {
    for (int i = 0; i < seconds * 100; ++i) {
      int ws = 0;
      if (::waitpid(pid_, &ws, WNOHANG) == pid_) {
        reaped_ = true;
        return WIFEXITED(ws) ? WEXITSTATUS(ws) : -1;
      }
      ::usleep(10000);
    }
    return -1;
  }
  std::string& screen() { return screen_; }

 private:
  int master_ = -1;
  pid_t pid_ = -1;
  bool reaped_ = false;
  std::string screen_;
};

TEST(Terminal, PromptBeforeTheReadAndLineModeKept) {
  if (underWine()) GTEST_SKIP() << "wine gives a program on a pseudo-terminal no console";
  TerminalRun t;
  ASSERT_TRUE(t.started());
  // Nothing has been typed: the prompt must already be on the screen.
  ASSERT_TRUE(t.readUntil(P)) << t.screen();
  termios mode{};
  ASSERT_EQ(::tcgetattr(t.master(), &mode), 0);
  EXPECT_TRUE(mode.c_lflag & ICANON);
  EXPECT_TRUE(mode.c_lflag & ECHO);
  t.type("212\n");
  // The terminal echoes the reply; the program does not.
  ASSERT_TRUE(t.readUntil("in degrees C is: 100.0")) << t.screen();
  ASSERT_TRUE(t.readUntil("100.0\r\r\n" + P)) << t.screen();
  EXPECT_EQ(t.screen().find("212"), P.size());
  t.type("\x04");  // end of input at the start of a line
  ASSERT_TRUE(t.readUntil("bye!")) << t.screen();
  EXPECT_EQ(t.exitStatus(), 0);
}

TEST(Terminal, InterruptAtThePrompt) {
  if (underWine()) GTEST_SKIP() << "wine gives a program on a pseudo-terminal no console";
  struct Key {
    const char* name;
    std::string key;
    std::string echo;  // the terminal's own echo of the key
  } keys[] = {{"Ctrl+C", "\x03", "^C"}, {"Ctrl+\\", "\x1c", "^\\"}};
  for (const Key& k : keys) {
    TerminalRun t;
    ASSERT_TRUE(t.started());
    ASSERT_TRUE(t.readUntil(P)) << k.name;
    t.screen().clear();
    t.type(k.key);
    EXPECT_EQ(t.exitStatus(), 252) << k.name;
    t.readUntil("", 1);  // whatever is left, up to the close of the slave side
    std::string rest = t.screen();
    if (rest.rfind(k.echo, 0) == 0) rest.erase(0, k.echo.size());
    EXPECT_EQ(rest, "") << k.name << ": nothing more from the program";
  }
}

}  // namespace
}  // namespace tc::e2e
