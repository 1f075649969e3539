// Text output. A text goes out character by character through hPutChar in
// NoBuffering, else in chunks of at most 2047 characters (writeBlocks) that
// commitBuffer encodes into the byte buffer under the Handle's lock. The
// byte buffer is written out by writeCharBuffer's four conditions and by
// the flushes. Both work on the buffers in the Handle's cells in place,
// without copies: a pass that fails puts the byte buffer's indices back as
// they were before it, so a failed write-out keeps the bytes pending before
// it, less those the device has already taken, and no byte reaches the
// device twice.
#include "streams/text/TextOutput.h"

#include <algorithm>
#include <optional>

#include "streams/handle/FdWrite.h"
#include "streams/handle/HandleFrame.h"

namespace tc::streams {
namespace {

constexpr char32_t LF = U'\n';
constexpr char32_t CR = U'\r';

// Whether commitBuffer writes out the byte buffer after encoding the chunk.
enum class Flush : bool { No, Yes };
// Whether commitBuffer puts the chunk's storage back on the spare list.
enum class Release : bool { No, Yes };
// Whether hPutStr adds one line end after the text (hPutStrLn).
enum class AddLineEnd : bool { No, Yes };
// Whether writeBlocks flushes at every line end (LineBuffering).
enum class FlushLines : bool { No, Yes };

// The window of b over the same storage without a share in its ownership:
// copying it touches no reference count. Valid while the storage's owner
// keeps it, which the Handle's cells do for the whole operation.
CharBuffer unowned(const CharBuffer& b) {
  return CharBuffer{std::shared_ptr<char32_t[]>(std::shared_ptr<char32_t[]>(), b.data()),
                    b.bufState, b.bufSize, b.bufL, b.bufR};
}

// Writes out the byte buffer in haByteBuffer, in place: its bytes go to the
// device and it is left empty (bufL = bufR = 0). beforeL and beforeR are
// the bytes that were pending before the current encoding pass appended
// more at beforeR: on a failure (or an interrupt while the write waits) the
// buffer is put back to them, less the bytes the device took, and the
// failure goes on. So a failed write-out drops the pass's own bytes and
// keeps those pending before it, and no byte reaches the device twice.
void writeOut(const HandleState& st, std::size_t beforeL, std::size_t beforeR) {
  ByteBuffer& bb = *st.haByteBuffer;
  std::size_t written = 0;
  try {
    fdWrite(st.haDevice, bb.data() + bb.bufL, bb.count(), written);
  } catch (...) {
    bb.bufL = std::min(beforeL + written, beforeR);
    bb.bufR = beforeR;
    bb.resetIfEmpty();
    throw;
  }
  bb.bufL = bb.bufR = 0;
}

// Writes out the byte buffer when it is not empty.
void flushByteWriteBuffer(const HandleState& st) {
  const ByteBuffer& bb = *st.haByteBuffer;
  if (!bb.isEmpty()) writeOut(st, bb.bufL, bb.bufR);
}

// The body of hFlush: as flushByteWriteBuffer, for a buffer that writes.
void flushWriteBuffer(const HandleState& st) {
  if (st.haByteBuffer->bufState == BufferState::WriteBuffer) flushByteWriteBuffer(st);
}

// Encodes cb into the byte buffer, writing it out when, in this order: it is
// full; no character of the pass could be taken; it holds at least the
// block size; the mode is NoBuffering. The byte buffer is encoded into in
// its cell; its indices before the pass stand for the buffer "as it was",
// which a failure of the pass puts back.
void writeCharBuffer(const HandleState& st, CharBuffer cb) {
  if (!st.haEncoder) process::ioError(process::unsupportedOperation());
  ByteBuffer& bb = *st.haByteBuffer;
  for (;;) {
    // 1. and 2. One encoding pass.
    const std::size_t cbL = cb.bufL;
    const std::size_t bbL = bb.bufL, bbR = bb.bufR;
    try {
      streamEncode(*st.haEncoder, cb, bb);
    } catch (...) {
      bb.bufL = bbL;
      bb.bufR = bbR;
      throw;
    }
    // 3. Write out or keep.
    const BufferMode& mode = st.haBufferMode;
    const bool writeOutNow =
        bb.isFull() || (!cb.isEmpty() && cb.bufL == cbL) ||
        (mode.kind == BufferMode::Kind::BlockBuffering && mode.size &&
         static_cast<std::int64_t>(bb.count()) >= *mode.size) ||
        mode.kind == BufferMode::Kind::NoBuffering;
    if (writeOutNow) writeOut(st, bbL, bbR);
    // 4. Characters left.
    if (cb.isEmpty()) return;
  }
}

// The body of hPutChar. LF becomes the output line end; in LineBuffering it
// also writes out the pending bytes. haCharBuffer's storage is the scratch
// space; the cell keeps its empty buffer.
void bufferOneChar(const HandleState& st, char32_t c) {
  CharBuffer b = unowned(*st.haCharBuffer);
  if (c == LF) {
    if (st.haOutputNL == Newline::CRLF) {
      b[b.bufR] = CR;
      b[b.bufR + 1] = LF;
      b.bufR += 2;
    } else {
      b[b.bufR++] = LF;
    }
    writeCharBuffer(st, b);
    if (st.haBufferMode.kind == BufferMode::Kind::LineBuffering) flushByteWriteBuffer(st);
  } else {
    b[b.bufR++] = c;
    writeCharBuffer(st, b);
  }
}

// An empty spare buffer with the capacity of haCharBuffer: the front of the
// spare list, or new storage.
CharBuffer takeSpareBuffer(const HandleState& st) {
  const std::size_t size = st.haCharBuffer->bufSize;
  BufferList& spares = *st.haBuffers;
  if (!spares.empty()) {
    SpareBuffer s = std::move(spares.back());
    spares.pop_back();
    return CharBuffer{std::move(s.raw), BufferState::WriteBuffer, size, 0, 0};
  }
  return CharBuffer::make(size, BufferState::WriteBuffer);
}

// Hands the first n characters of storage S (capacity C) to the Handle:
// encoded, written out when due, the byte buffer flushed when f, and S put
// back on the spare list when r and its capacity still fits.
CharBuffer commitBuffer(const HandleRef& h, const std::shared_ptr<char32_t[]>& S, std::size_t C,
                        std::size_t n, Flush f, Release r) {
  return wantWritableHandle(U"commitBuffer", h, [&](const HandleState& st) {
    // 1. Encode.
    const CharBuffer cb{S, BufferState::WriteBuffer, C, 0, n};
    writeCharBuffer(st, unowned(cb));
    // 2. Flush.
    if (f == Flush::Yes) flushByteWriteBuffer(st);
    // 3. Release.
    if (r == Release::Yes && C == st.haCharBuffer->bufSize) {
      st.haBuffers->push_back(SpareBuffer{S, C});
    }
    // 4. The committed buffer.
    return cb;
  });
}

// The buffered writer. A chunk is committed before a character that would
// leave no room for a CR LF, so a chunk holds at most C - 1 characters, or C
// when it ends in CR LF. The characters are read while the Handle is
// unlocked; each commit takes the lock by itself.
void writeBlocks(const HandleRef& h, FlushLines L, AddLineEnd a, Newline nl,
                 const CharBuffer& spare, std::u32string_view t) {
  const std::shared_ptr<char32_t[]>& S = spare.bufRaw;
  const std::size_t C = spare.bufSize;
  char32_t* s = S.get();
  std::size_t n = 0;
  auto put = [&](char32_t c) {
    // 1. Room for a CR LF.
    if (n + 1 >= C) {
      commitBuffer(h, S, C, n, Flush::No, Release::No);
      n = 0;
    }
    if (c == LF) {
      // 2. A line end; in LineBuffering it is flushed.
      if (nl == Newline::CRLF) s[n++] = CR;
      s[n++] = LF;
      if (L == FlushLines::Yes) {
        commitBuffer(h, S, C, n, Flush::Yes, Release::No);
        n = 0;
      }
    } else {
      // 3. Any other character.
      s[n++] = c;
    }
  };
  for (char32_t c : t) put(c);
  if (a == AddLineEnd::Yes) put(LF);
  commitBuffer(h, S, C, n, Flush::No, Release::Yes);
}

void hPutStrWith(const HandleRef& h, std::u32string_view t, AddLineEnd addNL) {
  // 1. The mode, the line end and (buffered) a spare buffer.
  struct Plan {
    BufferMode mode;
    Newline nl;
    std::optional<CharBuffer> spare;
  };
  const Plan p = wantWritableHandle(U"hPutStr", h, [](const HandleState& st) {
    Plan plan{st.haBufferMode, st.haOutputNL, std::nullopt};
    if (plan.mode.kind != BufferMode::Kind::NoBuffering) plan.spare = takeSpareBuffer(st);
    return plan;
  });
  switch (p.mode.kind) {
    case BufferMode::Kind::NoBuffering:  // 2.
      for (char32_t c : t) hPutChar(h, c);
      if (addNL == AddLineEnd::Yes) hPutChar(h, LF);
      return;
    case BufferMode::Kind::LineBuffering:  // 3.
      writeBlocks(h, FlushLines::Yes, addNL, p.nl, *p.spare, t);
      return;
    case BufferMode::Kind::BlockBuffering:  // 4.
      writeBlocks(h, FlushLines::No, addNL, p.nl, *p.spare, t);
      return;
  }
}

}  // namespace

void hPutStr(const HandleRef& h, std::u32string_view text) {
  hPutStrWith(h, text, AddLineEnd::No);
}

void hPutStrLn(const HandleRef& h, std::u32string_view text) {
  hPutStrWith(h, text, AddLineEnd::Yes);
}

void hPutChar(const HandleRef& h, char32_t c) {
  wantWritableHandle(U"hPutChar", h, [c](const HandleState& st) { bufferOneChar(st, c); });
}

void hFlush(const HandleRef& h) {
  wantWritableHandle(U"hFlush", h, [](const HandleState& st) { flushWriteBuffer(st); });
}

void putStr(std::u32string_view text) { hPutStr(stdoutHandle(), text); }

void putStrLn(std::u32string_view text) { hPutStrLn(stdoutHandle(), text); }

}  // namespace tc::streams
