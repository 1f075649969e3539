// The conversion driver and the choice of codec: recovery only for a refusal
// at the very start of a run, raising or skipping by failure mode with the
// failure records of the system; which codec and name each code page gets.
#include <gtest/gtest.h>

#include <functional>

#include "process/failure/IOException.h"
#include "streams/codec/TextEncoding.h"
#include "streams/support/CodecSteps.h"

namespace tc::streams {
namespace {

using testing::Bytes;
using testing::cps;
// Fills buffers by hand and passes them to streamEncode, then reads the result from the cursors,
// the output and the failure text. The driver keeps its progress in the buffers themselves, so a
// second call on the same pair continues where the first stopped, and several tests depend on that
// order. The code page tests work on whole strings through decodeAll and encodeAll instead. There
// the mode given to the maker decides whether a bad element raises or is dropped.
constexpr auto Error = CodingFailureMode::ErrorOnCodingFailure;
constexpr auto Ignore = CodingFailureMode::IgnoreCodingFailure;

// The buffer is made exactly as large as the bytes and starts full: only bufR is moved, so the
// bufL values checked later count consumed bytes from 0.
ByteBuffer bytesBuffer(const Bytes& bytes) {
  auto b = ByteBuffer::make(bytes.size(), BufferState::ReadBuffer);
  std::copy(bytes.begin(), bytes.end(), b.data());
  b.bufR = bytes.size();
  return b;
}

// Takes the unread part, from bufL to bufR. Nothing consumes the output between runs, so it shows
// what all runs so far have delivered.
std::u32string text(const CharBuffer& b) { return std::u32string(b.data() + b.bufL, b.data() + b.bufR); }

// The failure that f raises, as its text.
std::u32string failureOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const process::IOException& e) {
    return process::showIOException(e);
  }
  return U"(nothing raised)";
}

TEST(StreamEncode, DeliversWhatPrecedesABadByteAndRaisesOnlyWhenItComesFirst) {
  auto decoder = mkUTF8(Error)->mkTextDecoder();
  ByteBuffer in = bytesBuffer({0x41, 0x42, 0xFF, 0x43});
  auto out = CharBuffer::make(16, BufferState::WriteBuffer);
  // The run delivers 0x41 and 0x42, then meets 0xFF. Because something was converted before it,
  // the call returns normally with bufL at 2.
  streamEncode(*decoder, in, out);
  EXPECT_EQ(text(out), U"AB");
  EXPECT_EQ(in.bufL, 2u);
  // Now 0xFF is the first byte of the run, so the same call raises. It stays unconsumed: bufL is
  // still 2 afterwards.
  EXPECT_EQ(failureOf([&] { streamEncode(*decoder, in, out); }),
            U"recoverDecode: invalid argument (invalid byte sequence)");
  EXPECT_EQ(in.bufL, 2u);
}

TEST(StreamEncode, IgnoreSkipsOneBadElementAtATime) {
  auto decoder = mkUTF8(Ignore)->mkTextDecoder();
  ByteBuffer in = bytesBuffer({0xFF, 0xFE, 0x41, 0x80, 0x42, 0xE2, 0x82});
  auto out = CharBuffer::make(16, BufferState::WriteBuffer);
  // 0xFF and 0xFE are each refused with nothing delivered yet, so each is skipped in turn. After
  // 0x41 the refusal of 0x80 ends the run.
  streamEncode(*decoder, in, out);
  EXPECT_EQ(text(out), U"A");  // stops at 0x80, which the next run skips
  streamEncode(*decoder, in, out);
  EXPECT_EQ(text(out), U"AB");
  EXPECT_EQ(in.count(), 2u);  // E2 82 waits for more bytes
}

TEST(StreamEncode, EncodingFailureAndSkip) {
  CharBuffer in = CharBuffer::make(4, BufferState::ReadBuffer);
  const std::u32string bad = cps({0xD800, 0x41});
  std::copy(bad.begin(), bad.end(), in.data());
  in.bufR = 2;
  auto out = ByteBuffer::make(8, BufferState::WriteBuffer);
  auto failing = mkUTF8(Error)->mkTextEncoder();
  EXPECT_EQ(failureOf([&] { streamEncode(*failing, in, out); }),
            U"recoverEncode: invalid argument (invalid character)");
  auto skipping = mkUTF8(Ignore)->mkTextEncoder();
  // The same input goes on to the skipping encoder: 0xD800 is dropped and 0x41 becomes the single
  // output byte.
  streamEncode(*skipping, in, out);
  EXPECT_EQ(out.bufR, 1u);
  EXPECT_EQ(out[0], 0x41);
  // A used-up input has both cursors back at 0, not standing together at 2.
  EXPECT_TRUE(in.bufL == 0 && in.bufR == 0);
}

TEST(StreamEncode, FailureRecordsCarryNoHandleNorErrorNumber) {
  auto decoder = codePageEncoding(1252)->mkTextDecoder();
  ByteBuffer in = bytesBuffer({0x81});
  auto out = CharBuffer::make(4, BufferState::WriteBuffer);
  try {
    streamEncode(*decoder, in, out);
    // Reached only when nothing is raised. An exception of another type is not caught here and
    // fails the test as well.
    FAIL() << "0x81 of code page 1252 decoded";
  } catch (const process::IOException& e) {
    EXPECT_EQ(e.ioe_type(), process::IOErrorType::InvalidArgument);
    EXPECT_EQ(e.ioe_location(), U"recoverDecode");
    EXPECT_EQ(e.ioe_description(), U"invalid byte sequence");
    EXPECT_EQ(e.ioe_handle(), nullptr);
    EXPECT_FALSE(e.ioe_errno().has_value());
    EXPECT_FALSE(e.ioe_filename().has_value());
  }
}

struct CodecChoice {
  std::uint32_t codePage;
  const char32_t* name;
  Bytes bytes;  // the encoding of "A\u00C7" (or its first character alone)
  std::u32string text;
};

TEST(CodePageEncoding, EachCodePageGetsItsCodecAndName) {
  const CodecChoice choices[] = {
      {65001, U"UTF-8", {0x41, 0xC3, 0x87}, U"A\u00C7"},
      {1200, U"UTF-16LE", {0x41, 0x00, 0xC7, 0x00}, U"A\u00C7"},
      {1201, U"UTF-16BE", {0x00, 0x41, 0x00, 0xC7}, U"A\u00C7"},
      {12000, U"UTF-32LE", {0x41, 0, 0, 0}, U"A"},
      {12001, U"UTF-32BE", {0, 0, 0, 0x41}, U"A"},
      {437, U"CP437", {0x41, 0x80}, U"A\u00C7"},
      {1252, U"CP1252", {0x41, 0xC7}, U"A\u00C7"},
      {37, U"CP37", {0xC1, 0x68}, U"A\u00C7"},
      {858, U"CP858", {0x41, 0x80}, U"A\u00C7"},
      {932, U"CP932", {0x41}, U"A"},
  };
  for (const CodecChoice& c : choices) {
    SCOPED_TRACE(c.codePage);
    // The bytes are valid in their code page, so both modes must give the same name and the same
    // conversions.
    for (CodingFailureMode mode : {Error, Ignore}) {
      const auto e = mkCodePageEncoding(mode, c.codePage);
      EXPECT_EQ(e->textEncodingName, c.name);
      EXPECT_EQ(testing::decodeAll(*e, c.bytes), c.text);
      // Encoding must give back exactly the bytes that were decoded, so a byte-order mark added by
      // a UTF-16 or UTF-32 codec would show here.
      EXPECT_EQ(testing::encodeAll(*e, c.text), c.bytes);
    }
  }
  EXPECT_EQ(mkUTF8(Error)->textEncodingName, U"UTF-8");
  EXPECT_EQ(mkUTF32be(Error)->textEncodingName, U"UTF-32BE");
}

TEST(CodePageEncoding, ModeSetsOnlyTheRecovery) {
  const Bytes bad = {0x41, 0x81, 0x42};
  EXPECT_EQ(testing::decodeAll(*mkCodePageEncoding(Ignore, 1252), bad), U"AB");
  // codePageEncoding takes no mode and raises. The 0x41 before the bad byte does not prevent this,
  // because decodeAll goes on until 0x81 comes first in a run.
  EXPECT_EQ(failureOf([&] { testing::decodeAll(*codePageEncoding(1252), bad); }),
            U"recoverDecode: invalid argument (invalid byte sequence)");
  EXPECT_EQ(failureOf([&] { testing::encodeAll(*codePageEncoding(932), U"\u00E9"); }),
            U"recoverEncode: invalid argument (invalid character)");
  // U+00E9 has no form in code page 932. It is left out rather than replaced by a similar letter,
  // so only 0x61 and 0x62 remain.
  EXPECT_EQ(testing::encodeAll(*mkCodePageEncoding(Ignore, 932), U"a\u00E9b"), (Bytes{0x61, 0x62}));
}

TEST(CodePageEncoding, RunEncodingsAreMadeOnceFromTheRunsCodePage) {
  const std::uint32_t cp = currentCodePage();
  EXPECT_EQ(currentCodePage(), cp);
  EXPECT_EQ(localeEncoding(), localeEncoding());
  EXPECT_EQ(getLocaleEncoding(), localeEncoding());
  EXPECT_EQ(getForeignEncoding(), getForeignEncoding());
  // The encoding asked for directly by number is compared by name, while the repeated calls above
  // are compared by the references they return.
  EXPECT_EQ(localeEncoding()->textEncodingName, codePageEncoding(cp)->textEncodingName);
  EXPECT_EQ(getForeignEncoding()->textEncodingName, localeEncoding()->textEncodingName);
}

}  // namespace
}  // namespace tc::streams
