// The stream layer on real pipes through the platform's device: bytes
// arrive in order, a pipe whose reader has gone is a broken pipe, and lines
// are read from a pipe.
#include <cerrno>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "process/failure/IOException.h"
#include "streams/handle/Buffering.h"
#include "streams/text/LineInput.h"
#include "streams/handle/MkHandle.h"
#include "streams/text/TextOutput.h"
#include "streams/support/StreamFixture.h"

namespace tc::streams::testing {
namespace {

// Wraps one end of an operating system pipe in a handle and works the other end with plain read,
// write and close, so the stream layer meets real descriptors. Pipe owns both ends, and -1 marks
// an end that is already closed, which its destructor then skips.
struct Pipe {
  Pipe() { EXPECT_EQ(::pipe(fds), 0); }
  ~Pipe() {
    if (fds[0] >= 0) ::close(fds[0]);
    if (fds[1] >= 0) ::close(fds[1]);
  }
  void closeReader() {
    ::close(fds[0]);
    fds[0] = -1;
  }
  // One read may return fewer bytes than asked, so it loops until n bytes are in or a read gives 0
  // or an error. While a write end is open, asking for more than was written blocks; the 44 asked
  // for below are 20 for the prompt and 24 for the line with its CR LF.
  std::string drain(std::size_t n) {
    std::string s(n, '\0');
    std::size_t got = 0;
    while (got < n) {
      const ssize_t r = ::read(fds[0], s.data() + got, n - got);
      if (r <= 0) break;
      got += static_cast<std::size_t>(r);
    }
    s.resize(got);
    return s;
  }
  int fds[2] = {-1, -1};
};

HandleRef onPipe(int fd, HandleType type, const char32_t* name) {
  return mkHandle(FD{fd, 0}, name, type, Buffered::Yes, cp437(), universalNewlineMode, nullptr);
}

TEST(RealPipe, UnbufferedOutputArrivesInOrder) {
  Pipe p;
  const HandleRef h = onPipe(p.fds[1], HandleType::WriteHandle, U"<stdout>");
  hSetBuffering(h, BufferMode::noBuffering());
  hPutStr(h, U"Temp. in degrees F? ");
  hPutStrLn(h, U"in degrees C is: 100.0");
  EXPECT_EQ(p.drain(44), "Temp. in degrees F? in degrees C is: 100.0\r\n");
}

TEST(RealPipe, ReaderGoneIsABrokenPipe) {
  Pipe p;
  const HandleRef h = onPipe(p.fds[1], HandleType::WriteHandle, U"<stdout>");
  hSetBuffering(h, BufferMode::noBuffering());
  p.closeReader();
  // EPIPE comes back only if SIGPIPE does not end the process, which is its default action.
  const auto e = failureOf([&] { hPutStrLn(h, U"bye!"); });
  ASSERT_TRUE(e);
  EXPECT_EQ(e->ioe_type(), process::IOErrorType::ResourceVanished);
  EXPECT_EQ(e->ioe_errno(), EPIPE);
  EXPECT_EQ(e->ioe_handle(), h);
  EXPECT_EQ(utf8(e->ioe_location()), "hPutChar");
  EXPECT_EQ(pending(h), "");
}

TEST(RealPipe, LinesFromAPipe) {
  Pipe p;
  const HandleRef h = onPipe(p.fds[0], HandleType::ReadHandle, U"<stdin>");
  EXPECT_EQ(modeOf(h).kind, BufferMode::Kind::BlockBuffering);  // a pipe is no console
  const std::string bytes = "212\r\n-40\n";
  ASSERT_EQ(::write(p.fds[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  ::close(p.fds[1]);
  // The destructor must not close this end twice. Its closing also lets the third hGetLine see the
  // end of input; with a writer still open it would wait.
  p.fds[1] = -1;
  EXPECT_EQ(utf8(hGetLine(h)), "212");
  EXPECT_EQ(utf8(hGetLine(h)), "-40");
  EXPECT_EQ(failureText([&] { hGetLine(h); }), "<stdin>: hGetLine: end of file");
}

}  // namespace
}  // namespace tc::streams::testing
