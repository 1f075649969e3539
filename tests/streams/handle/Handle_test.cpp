// Handles: making them (modes by the console test, buffers, codecs), the
// standard Handles, the operation frame (type checks, state restoring,
// failure enrichment), hSetBuffering and the standard finalizer.
#include <cstdlib>
#include <stdexcept>
#include <thread>

#include <gtest/gtest.h>

#include "process/failure/IOException.h"
#include "streams/handle/Buffering.h"
#include "streams/handle/HandleFrame.h"
#include "streams/text/LineInput.h"
#include "streams/handle/MkHandle.h"
#include "streams/handle/StdHandles.h"
#include "streams/text/TextOutput.h"
#include "streams/support/StreamFixture.h"

namespace tc::streams::testing {
namespace {

using process::IOException;
using Kind = BufferMode::Kind;

// Drives Handles against the fixture's device, which plays console or pipe on demand and records
// console tests, line-input switches, reads and writes. Most tests make a Handle, run an operation
// and then look at its state through withHandle_, or compare the failure text or the recorded
// device calls. The device's counters run on across the rows of a table, so the tables compare
// differences taken around the call in question. Settings such as dev.console must be in place
// before the call that consults them.
const BufferMode No = BufferMode::noBuffering();
const BufferMode Line = BufferMode::lineBuffering();
const BufferMode Block = BufferMode::blockBuffering();
// Does not check n, so sizes such as 0 and -5 can be built here and reach hSetBuffering, which is
// where they are refused.
BufferMode BlockOf(std::int64_t n) { return BufferMode::blockBuffering(n); }

// Modes are compared as text so that a failed check is readable. The text keeps block buffering
// without a size apart from block buffering of 8192, which count as different modes.
std::string show(const BufferMode& m) {
  switch (m.kind) {
    case Kind::NoBuffering:
      return "NoBuffering";
    case Kind::LineBuffering:
      return "LineBuffering";
    case Kind::BlockBuffering:
      // Asks whether a size is present, not whether it is nonzero: a size of 0 shows as
      // "BlockBuffering 0".
      return m.size ? "BlockBuffering " + std::to_string(*m.size) : "BlockBuffering";
  }
  return "?";
}

using MkHandleTest = StreamTest;

TEST_F(MkHandleTest, ModeBuffersAndCodecsByTypeAndDevice) {
  struct Case {
    const char* name;
    HandleType type;
    Buffered buffered;
    bool console;
    BufferMode mode;
    // How often making the Handle asks the device whether it is a console. Without buffering the
    // answer would change nothing, and 0 is expected.
    int consoleTests;
    BufferState state;
    // Only the direction in use gets its codec half: a reader has a decoder, a writer an encoder.
    bool decoder, encoder;
  } cases[] = {
      {"reader at a console", HandleType::ReadHandle, Buffered::Yes, true, Line, 1,
       BufferState::ReadBuffer, true, false},
      {"reader on a pipe", HandleType::ReadHandle, Buffered::Yes, false, Block, 1,
       BufferState::ReadBuffer, true, false},
      {"writer at a console", HandleType::WriteHandle, Buffered::Yes, true, Line, 1,
       BufferState::WriteBuffer, false, true},
      {"writer on a file", HandleType::WriteHandle, Buffered::Yes, false, Block, 1,
       BufferState::WriteBuffer, false, true},
      {"unbuffered writer asks nothing", HandleType::WriteHandle, Buffered::No, true, No, 0,
       BufferState::WriteBuffer, false, true},
  };
  for (const Case& c : cases) {
    // Must come before mkHandle, which asks the device while it chooses the mode.
    dev.console = c.console;
    const int before = dev.consoleTests();
    // Every row uses the same descriptor. The direction comes from the type argument, and the null
    // finalizer means that nothing runs when the Handle goes away.
    HandleRef h = mkHandle(FD{1, 0}, U"<h>", c.type, c.buffered, cp437(), universalNewlineMode,
                           nullptr);
    EXPECT_EQ(dev.consoleTests() - before, c.consoleTests) << c.name;
    withHandle_(U"inspect", h, [&](const HandleState& st) {
      EXPECT_EQ(show(st.haBufferMode), show(c.mode)) << c.name;
      // The byte buffer has this size in every mode, including NoBuffering; the mode does not
      // change the allocation.
      EXPECT_EQ(st.haByteBuffer->bufSize, 8192u) << c.name;
      EXPECT_EQ(st.haByteBuffer->bufState, c.state) << c.name;
      EXPECT_TRUE(st.haByteBuffer->isEmpty()) << c.name;
      EXPECT_EQ(st.haCharBuffer->bufSize, 2048u) << c.name;
      EXPECT_EQ(st.haCharBuffer->bufState, c.state) << c.name;
      EXPECT_TRUE(st.haBuffers->empty()) << c.name;
      EXPECT_EQ(st.haDecoder != nullptr, c.decoder) << c.name;
      EXPECT_EQ(st.haEncoder != nullptr, c.encoder) << c.name;
      EXPECT_EQ(st.haOtherSide, nullptr) << c.name;
    });
  }
}

TEST_F(MkHandleTest, StandardHandlesAsMadeOnFirstUse) {
  struct Case {
    int fd;
    bool console;
    const char* name;
    HandleType type;
    BufferMode mode;
    int consoleTests;
  } cases[] = {
      {0, true, "<stdin>", HandleType::ReadHandle, Line, 1},
      {0, false, "<stdin>", HandleType::ReadHandle, Block, 1},
      {1, true, "<stdout>", HandleType::WriteHandle, Line, 1},
      {1, false, "<stdout>", HandleType::WriteHandle, Block, 1},
      {2, true, "<stderr>", HandleType::WriteHandle, No, 0},
  };
  for (const Case& c : cases) {
    dev.console = c.console;
    const int before = dev.consoleTests();
    // Makes a new Handle on each call, unlike stdinHandle and its siblings, so one descriptor can
    // be tried both at a console and away from it.
    HandleRef h = mkStdHandle(c.fd);
    EXPECT_EQ(utf8(h->name()), c.name);
    // Standard error is unbuffered from the start, so it is made without asking the device.
    EXPECT_EQ(dev.consoleTests() - before, c.consoleTests) << c.name;
    withHandle_(U"inspect", h, [&](const HandleState& st) {
      EXPECT_EQ(st.haDevice.fdFD, c.fd);
      EXPECT_EQ(st.haType, c.type) << c.name;
      EXPECT_EQ(show(st.haBufferMode), show(c.mode)) << c.name;
      EXPECT_EQ(st.haInputNL, Newline::CRLF);
      EXPECT_EQ(st.haOutputNL, Newline::CRLF);
      EXPECT_NE(st.haCodec, nullptr);
    });
  }
}

TEST(StdHandles, MadeOnceEvenWhenFirstUsedByTwoThreadsAtOnce) {
  HandleRef a, b;
  // Each thread writes its own variable, and the values are read only after both joins, so the
  // comparison itself has no data race.
  std::thread t1([&] { a = stdoutHandle(); });
  std::thread t2([&] { b = stdoutHandle(); });
  t1.join();
  t2.join();
  EXPECT_EQ(a, b);
  EXPECT_EQ(a, stdoutHandle());
  EXPECT_EQ(stdinHandle(), stdinHandle());
  EXPECT_NE(stdinHandle(), stdoutHandle());
}

TEST(StdHandles, StderrIsMadeOnlyWhenUsed) {
  // In a fresh child process, where nothing has used stderr yet.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // stderrMade has to be read before stderrHandle is called, since that call makes the Handle. The
  // child leaves with 0 only if it was not made before, is made afterwards and has the right name.
  // _Exit ends the process without running destructors or exit handlers that could interfere.
  EXPECT_EXIT(
      {
        const bool before = stderrMade();
        const HandleRef& h = stderrHandle();
        std::_Exit(!before && stderrMade() && h->name() == U"<stderr>" ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

// ---------------------------------------------------------------------------
// The frame.

using FrameTest = StreamTest;

TEST_F(FrameTest, TypeChecksNameTheOperationAndTheHandle) {
  auto handleOf = [&](HandleType t, const char32_t* name) {
    // Buffered::No keeps the console test out of the setup.
    return mkHandle(FD{1, 0}, name, t, Buffered::No, cp437(), universalNewlineMode, nullptr);
  };
  const HandleRef reader = handleOf(HandleType::ReadHandle, U"<stdin>");
  const HandleRef writer = handleOf(HandleType::WriteHandle, U"<stdout>");
  const HandleRef appender = handleOf(HandleType::AppendHandle, U"<app>");
  const HandleRef closed = handleOf(HandleType::ClosedHandle, U"<stdout>");
  const HandleRef semi = handleOf(HandleType::SemiClosedHandle, U"<stdout>");
  struct Case {
    const char* name;
    // The operations capture the Handles by reference and run while those are still in scope.
    std::function<void()> op;
    const char* text;
  } cases[] = {
      {"hPutChar on a reader", [&] { hPutChar(reader, U'x'); },
       "<stdin>: hPutChar: illegal operation (handle is not open for writing)"},
      {"hGetLine on a writer", [&] { hGetLine(writer); },
       "<stdout>: hGetLine: illegal operation (handle is not open for reading)"},
      {"hGetLine on an appender", [&] { hGetLine(appender); },
       "<app>: hGetLine: illegal operation (handle is not open for reading)"},
      {"hPutStr on a closed Handle", [&] { hPutStr(closed, U"abc"); },
       "<stdout>: hPutStr: illegal operation (handle is closed)"},
      {"hPutStrLn on a closed Handle", [&] { hPutStrLn(closed, U"abc"); },
       "<stdout>: hPutStr: illegal operation (handle is closed)"},
      {"hPutChar on a closed Handle", [&] { hPutChar(closed, U'a'); },
       "<stdout>: hPutChar: illegal operation (handle is closed)"},
      {"hFlush on a closed Handle", [&] { hFlush(closed); },
       "<stdout>: hFlush: illegal operation (handle is closed)"},
      {"hGetLine on a closed Handle", [&] { hGetLine(closed); },
       "<stdout>: hGetLine: illegal operation (handle is closed)"},
      {"hFlush on a semi-closed Handle", [&] { hFlush(semi); },
       "<stdout>: hFlush: illegal operation (handle is semi-closed)"},
      {"the name-only Handle is closed", [&] { hPutChar(std::make_shared<Handle>(U"<x>"), 'a'); },
       "<x>: hPutChar: illegal operation (handle is closed)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(failureText(c.op), c.text) << c.name;
  }
  // The type check comes before any transfer: no refused operation may have reached the device.
  EXPECT_TRUE(dev.writeCalls().empty());
  EXPECT_EQ(dev.readCalls(), 0);
}

TEST_F(FrameTest, FailureEnrichedAndStateRecordPutBackWithCellChangesKept) {
  const HandleRef h = output(Block);
  const auto e = failureOf([&] {
    withHandle(U"someOperation", h, [](const HandleState& st) -> HandleState {
      // st is const, but haBuffers refers to a list outside the record, so the push changes the
      // Handle at once and needs no returned state.
      st.haBuffers->push_back(SpareBuffer{nullptr, 7});  // through a cell: stays
      HandleState next = st;
      next.haBufferMode = BufferMode::noBuffering();  // in the record: dropped
      // Raised after both changes, so the frame sees a failure when the shared list has grown and
      // the new record exists but has not been returned.
      process::ioError(process::ioe_EOF());
      return next;
    });
  });
  ASSERT_TRUE(e);
  // The raised end-of-file failure is given neither Handle nor location here; the frame adds both
  // from its own arguments.
  EXPECT_EQ(e->ioe_handle(), h);
  EXPECT_EQ(utf8(e->ioe_location()), "someOperation");
  EXPECT_EQ(textOf(*e), "<stdout>: someOperation: end of file");
  EXPECT_EQ(show(modeOf(h)), "BlockBuffering");
  // The spare buffer pushed before the failure is still there: the frame restores the record, not
  // what its cells refer to.
  withHandle_(U"inspect", h, [](const HandleState& st) { EXPECT_EQ(st.haBuffers->size(), 1u); });
}

TEST_F(FrameTest, OtherFailuresPassUnchangedAndUnlock) {
  const HandleRef h = output(Line);
  // Only an IOException is enriched. Another exception type must arrive as it was thrown.
  EXPECT_THROW(withHandle_(U"op", h, [](const HandleState&) { throw std::runtime_error("x"); }),
               std::runtime_error);
  hPutStrLn(h, U"ok");  // the Handle is unlocked
  // The text is written at once because the Handle is line buffered, and the newline goes out as
  // CR LF.
  EXPECT_EQ(dev.writes(), std::vector<std::string>{"ok\r\n"});
}

// ---------------------------------------------------------------------------
// hSetBuffering.

using SetBufferingTest = StreamTest;

TEST_F(SetBufferingTest, Requests) {
  struct Case {
    const char* name;
    HandleType type;
    bool console;
    bool lineInputWorks;
    BufferMode from, to;
    // The mode expected afterwards. In the rows with a failure it equals the starting mode.
    BufferMode after;
    int consoleTests;    // console tests made by the request
    int lineInputCalls;  // line-input switches made by the request
    // Null when the request must succeed, otherwise the full text of the failure.
    const char* failure;
  } cases[] = {
      {"same mode does nothing", HandleType::WriteHandle, false, true, Block, Block, Block, 0, 0,
       nullptr},
      {"block without size to block 8192", HandleType::WriteHandle, false, true, Block,
       BlockOf(8192), BlockOf(8192), 1, 0, nullptr},
      {"block 8192 to block 8192", HandleType::WriteHandle, false, true, BlockOf(8192),
       BlockOf(8192), BlockOf(8192), 0, 0, nullptr},
      {"block size 1 accepted", HandleType::WriteHandle, false, true, No, BlockOf(1), BlockOf(1),
       1, 0, nullptr},
      {"block size 0 refused", HandleType::WriteHandle, false, true, No, BlockOf(0), No, 0, 0,
       "<h>: hSetBuffering: invalid argument (illegal buffer size 0)"},
      {"block size -5 refused", HandleType::WriteHandle, false, true, Line, BlockOf(-5), Line, 0,
       0, "<h>: hSetBuffering: invalid argument (illegal buffer size (-5))"},
      {"console reader to NoBuffering leaves the console", HandleType::ReadHandle, true, true,
       Line, No, No, 1, 0, nullptr},
      {"console reader to LineBuffering switches line input on", HandleType::ReadHandle, true,
       true, No, Line, Line, 1, 1, nullptr},
      {"console reader to BlockBuffering switches line input on", HandleType::ReadHandle, true,
       true, No, Block, Block, 1, 1, nullptr},
      {"console refuses line input", HandleType::ReadHandle, true, false, No, Line, No, 1, 1,
       "<h>: hSetBuffering: failed (failed to set buffering)"},
      {"console writer is not switched", HandleType::WriteHandle, true, true, No, Line, Line, 1,
       0, nullptr},
      {"pipe reader is not switched", HandleType::ReadHandle, false, true, No, Line, Line, 1, 0,
       nullptr},
      {"semi-closed passes", HandleType::SemiClosedHandle, false, true, No, Line, Line, 1, 0,
       nullptr},
  };
  for (const Case& c : cases) {
    // With the console off, bringing a reader to its starting mode cannot switch line input, so a
    // device set to refuse the switch does not disturb the setup.
    dev.console = false;
    HandleRef h = mkHandle(FD{1, 0}, U"<h>", c.type, Buffered::No, cp437(), universalNewlineMode,
                           nullptr);
    // Set the starting mode with the console out of the way.
    hSetBuffering(h, c.from);
    // The console setting changes only now, so it is the tested request that finds a console.
    dev.console = c.console;
    dev.lineInputWorks = c.lineInputWorks;
    // Read after the starting mode is set, because that step may itself have made a console test.
    const int tests = dev.consoleTests();
    const int switches = dev.lineInputCalls();
    if (c.failure) {
      EXPECT_EQ(failureText([&] { hSetBuffering(h, c.to); }), c.failure) << c.name;
    } else {
      hSetBuffering(h, c.to);
    }
    // Checked after refusals too. An illegal size is refused before the device is asked, with 0
    // tests, while a console that refuses line input costs one test and one switch before the old
    // mode is found unchanged.
    EXPECT_EQ(show(modeOf(h)), show(c.after)) << c.name;
    EXPECT_EQ(dev.consoleTests() - tests, c.consoleTests) << c.name;
    EXPECT_EQ(dev.lineInputCalls() - switches, c.lineInputCalls) << c.name;
  }
}

TEST_F(SetBufferingTest, ClosedHandleRefused) {
  HandleRef h = mkHandle(FD{1, 0}, U"<stdout>", HandleType::ClosedHandle, Buffered::No, nullptr,
                         universalNewlineMode, nullptr);
  // The Handle was made unbuffered and the request is for no buffering, so the closed check must
  // come before the shortcut for an unchanged mode.
  EXPECT_EQ(failureText([&] { hSetBuffering(h, No); }),
            "<stdout>: hSetBuffering: illegal operation (handle is closed)");
}

TEST_F(SetBufferingTest, ChangeEmptiesTheSpareListAndFlushesNothing) {
  const HandleRef h = output(Block);
  hPutStr(h, U"abc");
  // Counts the list afresh on each call, so one lambda serves before and after each request.
  auto spares = [&] {
    return withHandle_(U"inspect", h, [](const HandleState& st) { return st.haBuffers->size(); });
  };
  // An assertion that stops the test: if writing had left no spare buffer, finding 0 later would
  // prove nothing.
  ASSERT_EQ(spares(), 1u);
  hSetBuffering(h, Block);  // the same mode: nothing changes
  EXPECT_EQ(spares(), 1u);
  hSetBuffering(h, No);
  EXPECT_EQ(spares(), 0u);
  // The three characters are still waiting in the Handle. Changing to NoBuffering does not send
  // out what was buffered before.
  EXPECT_EQ(pending(h), "abc");
  EXPECT_TRUE(dev.writeCalls().empty());
}

// ---------------------------------------------------------------------------
// The standard finalizer.

using FinalizerTest = StreamTest;

TEST_F(FinalizerTest, WritesPendingBytesAndMarksTheHandleFinalized) {
  const HandleRef h = output(Block);
  hPutStr(h, U"abc");
  // Called directly with the name and the state cell while h is still held, so the Handle can be
  // used afterwards to see what the finalizer left.
  stdHandleFinalizer(h->name(), h->cell());
  EXPECT_EQ(dev.writes(), std::vector<std::string>{"abc"});
  EXPECT_EQ(failureText([&] { hPutChar(h, U'x'); }),
            "<stdout>: hPutChar: illegal operation (handle is finalized)");
  // The refused character adds no write, and "abc" is not written a second time.
  EXPECT_EQ(dev.writes().size(), 1u);
}

TEST_F(FinalizerTest, RunsWhenTheHandleIsDiscarded) {
  // The finalizer is passed in explicitly here, so that dropping the Handle has something to run.
  HandleRef h = mkHandle(FD{1, 0}, U"<stdout>", HandleType::WriteHandle, Buffered::Yes, cp437(),
                         universalNewlineMode, &stdHandleFinalizer);
  hPutStr(h, U"xy");
  // Nothing may be written yet, or the write found below could not be put down to the finalizer.
  EXPECT_TRUE(dev.writeCalls().empty());
  // h is the only reference, so the finalizer runs within this call and its write can be checked
  // on the next line.
  h.reset();
  EXPECT_EQ(dev.writes(), std::vector<std::string>{"xy"});
}

}  // namespace
}  // namespace tc::streams::testing
