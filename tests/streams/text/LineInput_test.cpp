// Line input: line ends (LF, CR LF, a CR held back across reads and across
// the character buffer's end), the end of input, read errors, undecodable
// input, lines left in the buffers, and long lines.
#include <cerrno>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "process/failure/IOException.h"
#include "streams/text/LineInput.h"
#include "streams/support/StreamFixture.h"

namespace tc::streams::testing {
namespace {

// Scripts a fake device with bytes, ends of input and errors, then calls hGetLine on a handle over
// it and compares each line or failure text with the expected one. Most cases sit in one table,
// where readLines turns a run of calls into a list of strings, so that lines and failures are
// checked as one sequence. The other tests also look at the number of device reads and the fields
// of a failure. The device's script is queued before the first hGetLine.
const std::string kEOF = "<stdin>: hGetLine: end of file";
const std::string kInvalid = "<stdin>: hGetLine: invalid argument (invalid byte sequence)";

// Each call's line (as UTF-8), or the text of its failure.
std::vector<std::string> readLines(const HandleRef& h, std::size_t calls) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < calls; ++i) {
    try {
      out.push_back(utf8(hGetLine(h)));
    } catch (const process::IOException& e) {
      // A failure takes its place in the list and the loop goes on, so calls after an end of input
      // are still made.
      out.push_back(textOf(e));
    }
  }
  return out;
}

using LineInputTest = StreamTest;

TEST_F(LineInputTest, LinesByDeviceReads) {
  // With 2047 characters the CR is the 2048th and takes the buffer's last place, its LF still to
  // come; with 2048 the buffer is full before the CR.
  const std::string a2047(2047, 'a');
  const std::string a2048(2048, 'a');
  struct Case {
    const char* name;
    std::vector<std::string> reads;  // one device read each, then the end of input
    bool utf8;
    std::vector<std::string> results;
  } cases[] = {
      // Line ends.
      {"CR LF", {"212\r\n"}, false, {"212", kEOF}},
      {"LF", {"212\n"}, false, {"212", kEOF}},
      {"LF alone is an empty line", {"\n"}, false, {"", kEOF}},
      {"CR CR LF keeps one CR", {"212\r\r\n"}, false, {"212\r"}},
      {"CR inside a line stays", {"2\r12\n"}, false, {"2\r12"}},
      {"CR LF split over two reads", {"212\r", "\n"}, false, {"212", kEOF}},
      {"CR at the end of the character buffer", {a2047 + "\r\n"}, false, {a2047, kEOF}},
      {"full character buffer then CR LF", {a2048 + "\r\n"}, false, {a2048, kEOF}},
      // The end of input.
      {"CR then end of input", {"212\r"}, false, {"212\r", kEOF}},
      {"lone CR then end of input", {"\r"}, false, {"\r", kEOF}},
      {"last line without line end", {"212"}, false, {"212", kEOF}},
      {"nothing at all", {}, false, {kEOF, kEOF}},
      {"lines of one read", {"1\n2\n"}, false, {"1", "2", kEOF}},
      // Decoding.
      {"sequence split over two reads", {"\xE2\x82", "\xAC\n"}, true, {"\u20AC"}},
      {"invalid byte in the line", {"12\xFF\n"}, true, {kInvalid}},
      {"invalid byte in the next line", {"12\n\xFF\n"}, true, {"12", kInvalid}},
      {"input ends inside a sequence", {"\xE2\x82"}, true, {kInvalid}},
      {"characters before a cut sequence", {"ab\xE2\x82"}, true, {kInvalid}},
      {"byte order mark stays in the line", {"\xEF\xBB\xBF" "1\n"}, true, {"\uFEFF" "1"}},
  };
  for (const Case& c : cases) {
    FakeDevice d;
    ScopedDevice scope(d);
    for (const std::string& r : c.reads) d.deliver(r);
    const HandleRef h = input(c.utf8 ? utf8Codec() : cp437());
    // The expected list also sets the number of calls, so a case without kEOF at its end stops
    // after its last listed line.
    EXPECT_EQ(readLines(h, c.results.size()), c.results) << c.name;
  }
}

TEST_F(LineInputTest, LinesAtHandAreTakenWithoutReadingTheDevice) {
  dev.deliver("1\n2\n");
  const HandleRef h = input();
  EXPECT_EQ(readLines(h, 2), (std::vector<std::string>{"1", "2"}));
  // Both lines came in one delivery, so the second must come from the handle's buffers.
  EXPECT_EQ(dev.readCalls(), 1);
}

TEST_F(LineInputTest, EndOfInputIsNotRemembered) {
  dev.deliver("212");
  dev.endOfInput();  // ends the line 212
  dev.endOfInput();  // the next call's end of input
  dev.deliver("x\n");
  const HandleRef h = input();
  // The third call has to ask the device again after a reported end of input, or x would not be
  // seen.
  EXPECT_EQ(readLines(h, 3), (std::vector<std::string>{"212", kEOF, "x"}));
}

TEST_F(LineInputTest, InputNewlineLFKeepsTheCR) {
  dev.deliver("a\r\nb\r");
  const HandleRef h = input(cp437(), Newline::LF);
  EXPECT_EQ(readLines(h, 3), (std::vector<std::string>{"a\r", "b\r", kEOF}));
}

TEST_F(LineInputTest, ReadErrorDropsTheLineSoFar) {
  dev.deliver("12");
  dev.failRead(EIO);
  const HandleRef h = input();
  // The 12 had already arrived, yet the call fails instead of returning it as a short line.
  const auto e = failureOf([&] { hGetLine(h); });
  ASSERT_TRUE(e);
  EXPECT_EQ(e->ioe_type(), process::IOErrorType::HardwareFault);
  EXPECT_EQ(e->ioe_errno(), EIO);
  EXPECT_EQ(e->ioe_handle(), h);
  EXPECT_EQ(utf8(e->ioe_location()), "hGetLine");
  EXPECT_EQ(e->ioe_filename(), std::u32string(U"<stdin>"));
}

TEST_F(LineInputTest, ReadsAskForTheWholeFreeRoom) {
  dev.deliver(std::string(10000, 'x') + "\n");
  const HandleRef h = input();
  EXPECT_EQ(hGetLine(h).size(), 10000u);
  // 10001 bytes come in two reads of at most 8192.
  EXPECT_EQ(dev.readCalls(), 2);
}

TEST_F(LineInputTest, VeryLongLineComesBackWhole) {
#ifdef TEMPCONV_SANITIZED
  const std::size_t n = std::size_t{1} << 20;
#else
  const std::size_t n = std::size_t{1} << 24;
#endif
  std::string bytes(n, 'y');
  // This CR has no LF after it and must stay, while the CR LF at the end is removed, so the line
  // keeps exactly n characters.
  bytes[n / 2] = '\r';
  bytes += "\r\n";
  dev.deliver(bytes);
  const HandleRef h = input();
  const std::u32string line = hGetLine(h);
  ASSERT_EQ(line.size(), n);
  EXPECT_EQ(line[n / 2], U'\r');
  EXPECT_EQ(line[n - 1], U'y');
}

}  // namespace
}  // namespace tc::streams::testing
