// The text-mode write of the reports: every LF becomes CR LF, also across the
// write's internal chunks, and nothing else changes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

#include "platform/Platform.h"

namespace tc::platform {
namespace {

// Sends bytes through writeText into a pipe and returns what came out. Reading starts only after
// the whole write, so each case must fit in the pipe's buffer; the longest here yields 2000 bytes.
// The write end is closed first, since otherwise the final read would wait instead of returning 0.
std::string throughPipe(const std::string& bytes) {
  int p[2];
  EXPECT_EQ(::pipe(p), 0);
  writeText(p[1], bytes.data(), bytes.size());
  ::close(p[1]);
  std::string out;
  char buf[4096];
  for (ssize_t n; (n = ::read(p[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<std::size_t>(n));
  ::close(p[0]);
  return out;
}

TEST(WriteText, LineEndsBecomeCrLf) {
  // The inputs are std::string so that a NUL inside the data is counted and sent.
  const struct {
    const char* name;
    std::string in;
    std::string out;
  } cases[] = {
      {"empty", "", ""},
      {"no line end", "abc", "abc"},
      {"line ends", "a\nb\n", "a\r\nb\r\n"},
      {"empty lines", "\n\n", "\r\n\r\n"},
      {"CR kept", "a\r\n", "a\r\r\n"},
      {"NUL and high bytes kept", std::string("\0\xff\n", 3), std::string("\0\xff\r\n", 4)},
      {"all line ends, longer than a chunk", std::string(1000, '\n'), [] {
         std::string s;
         for (int i = 0; i < 1000; ++i) s += "\r\n";
         return s;
       }()},
      {"line end on a chunk boundary", std::string(255, 'x') + "\n" + "y",
       std::string(255, 'x') + "\r\n" + "y"},
  };
  for (const auto& c : cases) EXPECT_EQ(throughPipe(c.in), c.out) << c.name;
}

}  // namespace
}  // namespace tc::platform
