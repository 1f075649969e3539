// Text output: the device writes of each operation in the three modes side
// by side, with the bytes left pending; chunking and the block size;
// partial, failing and zero-byte device writes; unencodable characters;
// the reuse of the spare buffer.
#include <cerrno>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "process/failure/IOException.h"
#include "streams/codec/ForeignText.h"
#include "streams/handle/Buffering.h"
#include "streams/handle/FdWrite.h"
#include "streams/handle/HandleFrame.h"
#include "streams/text/TextOutput.h"
#include "streams/support/StreamFixture.h"

namespace tc::streams::testing {
namespace {

using Writes = std::vector<std::string>;
using process::IOErrorType;

// Runs output operations against a fake device and compares the writes it accepted with the bytes
// left pending in the handle. The buffering mode decides when bytes leave: with each character, at
// a line end, or once the buffer is full or flushed. Short, failing and empty device writes are
// queued on the device ahead of the operation that is to meet them. Table tests build a device and
// handle per case, so nothing pending carries over, while the others use the fixture's device.
const BufferMode No = BufferMode::noBuffering();
const BufferMode Line = BufferMode::lineBuffering();
const BufferMode Block = BufferMode::blockBuffering();

// Gives the writes expected of unbuffered single-byte text: "abc" becomes "a", "b", "c". It splits
// by byte, so a multi-byte character has to be spelled out as one write in the table.
Writes ones(const std::string& s) {
  Writes w;
  for (char c : s) w.push_back(std::string(1, c));
  return w;
}
// Appends to its own copy of a. For "bye!" with a line end it gives five writes, as CR LF goes out
// as one unit.
Writes plus(Writes a, const Writes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

using TextOutputTest = StreamTest;

// What reaches the device, and what stays pending, mode beside mode.
TEST_F(TextOutputTest, DeviceWritesByMode) {
  struct Expect {
    Writes writes;
    std::string pending;
  };
  struct Case {
    const char* name;
    std::function<void(const HandleRef&)> op;
    Newline nl;
    Expect no, line, block;
  } cases[] = {
      {"putStr empty", [](auto& h) { hPutStr(h, U""); }, Newline::CRLF, {{}, ""}, {{}, ""},
       {{}, ""}},
      {"putStrLn empty", [](auto& h) { hPutStrLn(h, U""); }, Newline::CRLF, {{"\r\n"}, ""},
       {{"\r\n"}, ""}, {{}, "\r\n"}},
      {"putStrLn bye!", [](auto& h) { hPutStrLn(h, U"bye!"); }, Newline::CRLF,
       {plus(ones("bye!"), {"\r\n"}), ""}, {{"bye!\r\n"}, ""}, {{}, "bye!\r\n"}},
      {"the prompt", [](auto& h) { hPutStr(h, U"Temp. in degrees F? "); }, Newline::CRLF,
       {ones("Temp. in degrees F? "), ""}, {{}, "Temp. in degrees F? "},
       {{}, "Temp. in degrees F? "}},
      {"hPutChar other than LF", [](auto& h) { hPutChar(h, U'x'); }, Newline::CRLF, {{"x"}, ""},
       {{}, "x"}, {{}, "x"}},
      {"hPutChar LF writes pending with CR LF", [](auto& h) {
         // Line mode holds ab until the LF and then sends ab and CR LF as one write; without
         // buffering the same calls make three.
         hPutStr(h, U"ab");
         hPutChar(h, U'\n');
       },
       Newline::CRLF, {{"a", "b", "\r\n"}, ""}, {{"ab\r\n"}, ""}, {{}, "ab\r\n"}},
      {"abc then d with a line end", [](auto& h) {
         hPutStr(h, U"abc");
         hPutStrLn(h, U"d");
       },
       Newline::CRLF, {plus(ones("abcd"), {"\r\n"}), ""}, {{"abcd\r\n"}, ""},
       {{}, "abcd\r\n"}},
      {"CR and CR LF in a text stay", [](auto& h) { hPutStr(h, U"a\rb\r\n"); }, Newline::CRLF,
       {{"a", "\r", "b", "\r", "\r\n"}, ""}, {{"a\rb\r\r\n"}, ""}, {{}, "a\rb\r\r\n"}},
      {"line end LF", [](auto& h) { hPutStrLn(h, U"ab"); }, Newline::LF, {{"a", "b", "\n"}, ""},
       {{"ab\n"}, ""}, {{}, "ab\n"}},
      {"two lines in one text", [](auto& h) { hPutStr(h, U"a\nb\nc"); }, Newline::CRLF,
       {{"a", "\r\n", "b", "\r\n", "c"}, ""}, {{"a\r\n", "b\r\n"}, "c"}, {{}, "a\r\nb\r\nc"}},
      {"hFlush writes pending bytes in one write", [](auto& h) {
         // Without buffering the three characters have already gone out, so the flush adds no
         // fourth write.
         hPutStr(h, U"abc");
         hFlush(h);
       },
       Newline::CRLF, {ones("abc"), ""}, {{"abc"}, ""}, {{"abc"}, ""}},
      {"hFlush with nothing pending", [](auto& h) { hFlush(h); }, Newline::CRLF, {{}, ""},
       {{}, ""}, {{}, ""}},
      {"multi-byte encoding: one write per character", [](auto& h) { hPutStr(h, U"\u20AC1"); },
       Newline::CRLF, {{"\xE2\x82\xAC", "1"}, ""}, {{}, "\xE2\x82\xAC" "1"},
       {{}, "\xE2\x82\xAC" "1"}},
  };
  for (const Case& c : cases) {
    const std::pair<BufferMode, const Expect*> modes[] = {
        {No, &c.no}, {Line, &c.line}, {Block, &c.block}};
    for (const auto& [mode, expect] : modes) {
      FakeDevice d;
      ScopedDevice scope(d);
      const HandleRef h = output(mode, utf8Codec(), c.nl);
      c.op(h);
      const char* m = mode == No ? "NoBuffering" : mode == Line ? "LineBuffering" : "Block";
      EXPECT_EQ(d.writes(), expect->writes) << c.name << " in " << m;
      EXPECT_EQ(pending(h), expect->pending) << c.name << " in " << m;
      // Requests that fail or take nothing are counted in writeCalls() but are absent from
      // writes(), so equal sizes rule out extra requests.
      EXPECT_EQ(d.writeCalls().size(), expect->writes.size()) << c.name << " in " << m;
    }
  }
}

TEST_F(TextOutputTest, LongTextInChunksFillsTheByteBufferOnce) {
  const HandleRef h = output(Block);
  hPutStr(h, std::u32string(10000, U'x'));
  // Chunks of 2047 x 4 + 1812: the fifth fills the byte buffer to 8192.
  const Writes w = dev.writes();
  // Ends the test when the list is empty, since w[0] below would then be out of range.
  ASSERT_EQ(w.size(), 1u);
  EXPECT_EQ(w[0].size(), 8192u);
  // Four chunks leave 8188 bytes, 4 bytes of the fifth complete the 8192, and the other 1808 of
  // its 1812 stay pending.
  EXPECT_EQ(pending(h).size(), 1808u);
}

TEST_F(TextOutputTest, BlockSizeIsTestedAfterEachChunk) {
  // Each chunk is encoded whole and then the byte count is held against the
  // size: at or above it, the buffer is written out.
  struct Case {
    const char* name;
    std::int64_t size;
    std::size_t length;
    Writes writes;
  } cases[] = {
      {"a chunk of 150 past a size of 100", 100, 150, {std::string(150, 'y')}},
      {"two full chunks of 2047, each at the size", 2047, 4094,
       {std::string(2047, 'y'), std::string(2047, 'y')}},
      {"a text of exactly the size", 3, 3, {"yyy"}},
  };
  for (const Case& c : cases) {
    FakeDevice d;
    ScopedDevice scope(d);
    const HandleRef h = output(BufferMode::blockBuffering(c.size));
    // With size 100, the 150 characters fit in one chunk and leave as a single write of 150, not
    // as 100 and 50.
    hPutStr(h, std::u32string(c.length, U'y'));
    EXPECT_EQ(d.writes(), c.writes) << c.name;
    EXPECT_EQ(pending(h), "") << c.name;
  }
}

TEST_F(TextOutputTest, ChunkKeepsRoomForALineEnd) {
  // 2046 characters and a line end make one chunk of 2048 ending in CR LF;
  // 2047 characters are committed before the line end.
  struct Case {
    std::size_t n;
  } cases[] = {{2046}, {2047}, {2048}};
  for (const Case& c : cases) {
    FakeDevice d;
    ScopedDevice scope(d);
    const HandleRef h = output(Line);
    hPutStrLn(h, std::u32string(c.n, U'z'));
    // For 2046 the line end fits, as 2046 + 2 = 2048; for 2047 it would need 2049 and goes into
    // the next chunk. The device still sees one write, because the first chunk has no line end to
    // trigger a flush.
    EXPECT_EQ(d.writes(), Writes{std::string(c.n, 'z') + "\r\n"}) << c.n;
  }
}

TEST_F(TextOutputTest, PartialWriteGetsTheRestInASecondRequest) {
  const HandleRef h = output(Line);
  // The first request offers the 6 bytes of abcd and CR LF; 3 are taken, and the second request
  // carries only the other 3.
  dev.takeOnly(3);
  hPutStrLn(h, U"abcd");
  EXPECT_EQ(dev.writes(), (Writes{"abc", "d\r\n"}));
  EXPECT_EQ(pending(h), "");
}

TEST_F(TextOutputTest, WriteFailureRecords) {
  struct Case {
    const char* name;
    BufferMode mode;
    int e;
    std::function<void(const HandleRef&)> op;
    IOErrorType kind;
    // Names the inner step that was writing, not always the function called: unbuffered hPutStr
    // reports hPutChar, and buffered text reports commitBuffer.
    const char* location;
    // Unbuffered, the failed character is dropped; in the buffered modes the bytes stay for a
    // later write-out.
    std::string pendingAfter;
  } cases[] = {
      {"broken pipe, unbuffered", No, EPIPE, [](auto& h) { hPutStr(h, U"Temp"); },
       IOErrorType::ResourceVanished, "hPutChar", ""},
      {"full disk, unbuffered", No, ENOSPC, [](auto& h) { hPutStrLn(h, U"x"); },
       IOErrorType::ResourceExhausted, "hPutChar", ""},
      {"bad descriptor, unbuffered", No, EBADF, [](auto& h) { hPutChar(h, U'x'); },
       IOErrorType::InvalidArgument, "hPutChar", ""},
      {"line end flush, line-buffered", Line, EPIPE, [](auto& h) { hPutStrLn(h, U"ab"); },
       IOErrorType::ResourceVanished, "commitBuffer", "ab\r\n"},
      {"hPutChar LF flush, line-buffered", Line, EIO, [](auto& h) { hPutChar(h, U'\n'); },
       IOErrorType::HardwareFault, "hPutChar", "\r\n"},
      {"hFlush, block-buffered", Block, EACCES, [](auto& h) {
         hPutStr(h, U"abcdef");
         hFlush(h);
       },
       IOErrorType::PermissionDenied, "hFlush", "abcdef"},
  };
  for (const Case& c : cases) {
    FakeDevice d;
    ScopedDevice scope(d);
    const HandleRef h = output(c.mode);
    // Fails the next device write, whenever that comes. In the hFlush case the six characters stay
    // below the block size, so the failure waits for the flush.
    d.failWrite(c.e);
    const auto e = failureOf([&] { c.op(h); });
    // The record is dereferenced below, so a missing one ends the whole test, later cases
    // included.
    ASSERT_TRUE(e) << c.name;
    EXPECT_EQ(e->ioe_type(), c.kind) << c.name;
    EXPECT_EQ(e->ioe_errno(), c.e) << c.name;
    EXPECT_EQ(e->ioe_handle(), h) << c.name;
    EXPECT_EQ(utf8(e->ioe_location()), c.location) << c.name;
    EXPECT_EQ(e->ioe_filename(), std::u32string(U"<stdout>")) << c.name;
    // The system's message text differs between platforms, so the expected one is built from the
    // same error number instead of being written out.
    EXPECT_EQ(utf8(e->ioe_description()), utf8(errnoFailure(U"", c.e).ioe_description()))
        << c.name;
    // The rest of the text is not written.
    EXPECT_EQ(d.writeCalls().size(), 1u) << c.name;
    EXPECT_EQ(pending(h), c.pendingAfter) << c.name;
  }
}

TEST_F(TextOutputTest, FailedFlushKeepsBytesPendingForTheNextFlush) {
  const HandleRef h = output(Block);
  hPutStr(h, U"abcdef");
  // The failure is used up by one write, so the second flush goes through with the same six bytes.
  dev.failWrite(EIO);
  EXPECT_EQ(failureText([&] { hFlush(h); }),
            "<stdout>: hFlush: hardware fault (" +
                utf8(errnoFailure(U"", EIO).ioe_description()) +
                ")");
  EXPECT_EQ(pending(h), "abcdef");
  hFlush(h);
  EXPECT_EQ(dev.writes(), Writes{"abcdef"});
  EXPECT_EQ(pending(h), "");
}

TEST_F(TextOutputTest, BytesTakenBeforeAFailedWriteAreNotSentAgain) {
  const HandleRef h = output(Block);
  hPutStr(h, U"abcdef");
  dev.takeOnly(2);
  // The answers are used in order: the first request hands over ab, and the follow-up request for
  // cdef fails. Only cdef may stay pending, or ab would be sent twice.
  dev.failWrite(EPIPE);
  EXPECT_TRUE(failureOf([&] { hFlush(h); }));
  EXPECT_EQ(pending(h), "cdef");
  hFlush(h);
  EXPECT_EQ(dev.writes(), (Writes{"ab", "cdef"}));
}

TEST_F(TextOutputTest, FullBufferWriteOutFailingAfterAPartialWrite) {
  // 8190 bytes pending; the next text fills the buffer, its write-out takes
  // 100 bytes and then fails: the pass's own bytes are dropped, the pending
  // ones not yet taken stay.
  const HandleRef h = output(Block);
  // These 8190 bytes are 2 short of the buffer's 8192, so nothing is written yet. The four q
  // characters no longer fit and force the write-out; after it takes 100 bytes, 8190 - 100 = 8090
  // remain, with no q among them.
  hPutStr(h, std::u32string(8190, U'p'));
  dev.takeOnly(100);
  dev.failWrite(ENOSPC);
  EXPECT_TRUE(failureOf([&] { hPutStr(h, U"qqqq"); }));
  EXPECT_EQ(pending(h), std::string(8090, 'p'));
}

TEST_F(TextOutputTest, DeviceTakingNothingFailsAfterBoundedRetries) {
  const HandleRef h = output(No);
  // Queues exactly as many empty answers as the limit allows, so the call gives up on the last of
  // them and no answer is left over for the write further down.
  for (int i = 0; i < kMaxZeroWrites; ++i) dev.takeOnly(0);
  const auto e = failureOf([&] { hPutChar(h, U'x'); });
  ASSERT_TRUE(e);
  EXPECT_EQ(e->ioe_type(), IOErrorType::HardwareFault);
  EXPECT_EQ(e->ioe_errno(), EIO);
  EXPECT_EQ(dev.writeCalls().size(), static_cast<std::size_t>(kMaxZeroWrites));
  // A few zero-byte writes between good ones are only repeated.
  for (int i = 0; i < 3; ++i) dev.takeOnly(0);
  // The count of empty writes starts anew with this call. The step needs kMaxZeroWrites to be
  // above 3, so that y goes out on the fourth request.
  hPutChar(h, U'y');
  EXPECT_EQ(dev.writes(), Writes{"y"});
}

TEST_F(TextOutputTest, UnencodableCharacter) {
  struct Case {
    BufferMode mode;
    const char* text;
    Writes writes;
    std::string pending;
  } cases[] = {
      {No, "<stdout>: hPutChar: invalid argument (invalid character)", {"a"}, ""},
      {Line, "<stdout>: commitBuffer: invalid argument (invalid character)", {}, "a"},
      {Block, "<stdout>: commitBuffer: invalid argument (invalid character)", {}, "a"},
  };
  for (const Case& c : cases) {
    FakeDevice d;
    ScopedDevice scope(d);
    const HandleRef h = output(c.mode, cp437());
    // Code page 437 has no euro sign. The a before it is kept in each mode, already written or
    // still pending, while the b and the line end after it are lost.
    EXPECT_EQ(failureText([&] { hPutStrLn(h, U"a\u20ACb"); }), c.text);
    EXPECT_EQ(d.writes(), c.writes) << c.text;
    EXPECT_EQ(pending(h), c.pending) << c.text;
  }
}

TEST_F(TextOutputTest, BufferedWritesReuseOneSpareStorage) {
  const HandleRef h = output(Block);
  // Gives the address of the storage last put on the handle's list, or null when the list is
  // empty. It is only compared, never read through.
  auto spare = [&] {
    return withHandle_(U"inspect", h, [](const HandleState& st) {
      return st.haBuffers->empty() ? nullptr : st.haBuffers->back().raw.get();
    });
  };
  hPutStr(h, U"one");
  const char32_t* first = spare();
  ASSERT_NE(first, nullptr);
  hPutStr(h, U"two");
  EXPECT_EQ(spare(), first);
  // A failed text does not give its storage back.
  dev.failWrite(EPIPE);
  // The text must be longer than the 8192-byte buffer: a shorter one would just stay pending, and
  // the queued failure would not be met.
  EXPECT_TRUE(failureOf([&] { hPutStr(h, std::u32string(9000, U'x')); }));
  EXPECT_EQ(spare(), nullptr);
}

TEST_F(TextOutputTest, ModeChangeWritesNothingAndPendingGoesWithTheNextWriteOut) {
  const HandleRef h = output(Block);
  hPutStr(h, U"ab");
  hSetBuffering(h, No);
  EXPECT_TRUE(dev.writeCalls().empty());
  // The ab left from block mode is still in the byte buffer, so c joins it and all three leave as
  // one write, in order.
  hPutChar(h, U'c');
  EXPECT_EQ(dev.writes(), Writes{"abc"});
}

}  // namespace
}  // namespace tc::streams::testing
