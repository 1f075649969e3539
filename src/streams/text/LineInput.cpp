// Line input on three levels: a line is gathered chunk by chunk from the
// character buffer (hGetLineBufferedLoop, takeChunk) and concatenated once;
// the character buffer is refilled by decoding the byte buffer
// (refillCharBuffer, readTextDevice); the byte buffer is refilled by one
// device read through the I/O worker pool (fillReadBuffer). Each character
// is scanned once, so a line of any length costs linear time. With CRLF
// input a CR at the end of the characters at hand is held back until the
// next character shows whether it begins a line end.
#include "streams/text/LineInput.h"

#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "streams/handle/HandleFrame.h"
#include "streams/codec/ForeignText.h"
#include "streams/pool/IOManager.h"

namespace tc::streams {
namespace {

constexpr char32_t LF = U'\n';
constexpr char32_t CR = U'\r';

// One device read of count bytes into p + offset; -1 raises the failure of
// its error number.
std::size_t readRawBufferPtr(std::u32string_view location, const FD& fd, std::uint8_t* p,
                             std::size_t offset, std::size_t count) {
  const DescriptorKind kind = fd.fdIsSocket_ != 0 ? DescriptorKind::Socket : DescriptorKind::File;
  const platform::IoResult r = asyncRead(fd.fdFD, kind, count, p + offset);
  if (r.count == -1) {
    process::ioError(errnoFailure(std::u32string(location), r.error));
  }
  return static_cast<std::size_t>(r.count) > count ? count : static_cast<std::size_t>(r.count);
}

// Reads into the free room at bufR; a count of 0 is the end of input.
std::size_t fillReadBuffer(const FD& fd, ByteBuffer& bb) {
  const std::size_t n = readRawBufferPtr(U"fillReadBuffer", fd, bb.data(), bb.bufR, bb.room());
  bb.bufR += n;
  return n;
}

// Moves the elements in use to the start of the storage.
void slideContents(ByteBuffer& bb) {
  const std::size_t n = bb.count();
  if (bb.bufL != 0 && n != 0) std::memmove(bb.data(), bb.data() + bb.bufL, n);
  bb.bufL = 0;
  bb.bufR = n;
}

// One decoding step from the byte buffer into c, with haByteBuffer stored
// after it.
void decodeInto(const HandleState& st, ByteBuffer bb, CharBuffer& c) {
  streamEncode(*st.haDecoder, bb, c);
  bb.resetIfEmpty();
  *st.haByteBuffer = bb;
}

// Decodes at least one more character into c (appended at bufR); raises
// ioe_EOF at the end of input.
CharBuffer readTextDevice(const HandleState& st, CharBuffer c) {
  if (!st.haDecoder) process::ioError(process::unsupportedOperation());
  // 1. Bytes at hand, or a read.
  ByteBuffer bb = *st.haByteBuffer;
  if (bb.isEmpty()) {
    bb.bufL = bb.bufR = 0;
    if (fillReadBuffer(st.haDevice, bb) == 0) process::ioError(process::ioe_EOF());
  }
  // 2. Decode.
  const std::size_t had = c.bufR;
  decodeInto(st, bb, c);
  // 3. A character gained.
  if (c.bufR > had) return c;
  // 4. Only the beginning of a sequence is left: read on behind it.
  for (;;) {
    bb = *st.haByteBuffer;
    slideContents(bb);
    if (fillReadBuffer(st.haDevice, bb) == 0) {
      if (bb.isEmpty()) process::ioError(process::ioe_EOF());
      // The input ends inside a sequence: the codec's recovery (which
      // raises for the standard Handles; a skipping codec drops a byte and
      // the loop goes on with fewer).
      st.haDecoder->recover(bb, c);
      bb.resetIfEmpty();
      *st.haByteBuffer = bb;
    } else {
      decodeInto(st, bb, c);
    }
    if (c.bufR > had) return c;
  }
}

// The remaining buffer r refilled, or nullopt at the end of input. A r that
// holds only a held-back CR gets it at position 0 and the new characters
// behind it.
std::optional<CharBuffer> refillCharBuffer(const HandleState& st, CharBuffer r) {
  try {
    if (r.isEmpty()) {
      r.bufL = r.bufR = 0;
      return readTextDevice(st, r);
    }
    if (r.count() == 1 && st.haInputNL == Newline::CRLF && r[r.bufL] == CR) {
      r[0] = CR;
      r.bufL = 0;
      r.bufR = 1;
      return readTextDevice(st, r);
    }
    return r;
  } catch (const process::IOException& e) {
    if (e.ioe_type() == process::IOErrorType::EOF_) return std::nullopt;
    throw;
  }
}

// The chunk of positions s to e - 1 and the position after it: with CRLF a
// CR in the last position is held back (p = e - 1).
std::pair<std::u32string_view, std::size_t> takeChunk(const CharBuffer& b, std::size_t s,
                                                      std::size_t e, Newline inputNL) {
  if (s == e) return {std::u32string_view(), e};
  if (inputNL == Newline::CRLF && b[e - 1] == CR) {
    return {std::u32string_view(b.data() + s, e - 1 - s), e - 1};
  }
  return {std::u32string_view(b.data() + s, e - s), e};
}

std::u32string concatenate(const std::vector<std::u32string>& chunks, std::u32string_view last,
                           bool addCR) {
  std::size_t size = last.size() + (addCR ? 1 : 0);
  for (const auto& c : chunks) size += c.size();
  std::u32string line;
  line.reserve(size);
  for (const auto& c : chunks) line += c;
  line += last;
  if (addCR) line.push_back(CR);
  return line;
}

std::u32string hGetLineBufferedLoop(const HandleState& st, CharBuffer b) {
  std::vector<std::u32string> chunks;
  for (;;) {
    // 1. The first LF at hand.
    const char32_t* first = b.data() + b.bufL;
    const char32_t* found = std::char_traits<char32_t>::find(first, b.count(), LF);
    const std::size_t e = found ? b.bufL + static_cast<std::size_t>(found - first) : b.bufR;
    // 2. The chunk before it.
    const auto [chunk, p] = takeChunk(b, b.bufL, e, st.haInputNL);
    if (found) {
      // 3. The line ends here (with a held-back CR, which goes with the LF).
      std::u32string line = concatenate(chunks, chunk, false);
      b.bufL = e + 1;
      b.resetIfEmpty();
      *st.haCharBuffer = b;
      return line;
    }
    // 4. More characters are needed.
    CharBuffer r = b;
    r.bufL = p;
    r.resetIfEmpty();
    std::u32string piece(chunk);
    std::optional<CharBuffer> more = refillCharBuffer(st, r);
    if (more) {
      chunks.push_back(std::move(piece));
      b = *more;
      continue;
    }
    // The end of input: a held-back CR stays in the line.
    const bool heldCR = !r.isEmpty();
    r.bufL = r.bufR = 0;
    *st.haCharBuffer = r;
    std::u32string line = concatenate(chunks, piece, heldCR);
    if (line.empty()) process::ioError(process::ioe_EOF());
    return line;
  }
}

}  // namespace

std::u32string hGetLine(const HandleRef& h) {
  return wantReadableHandle_(U"hGetLine", h, [](const HandleState& st) {
    return hGetLineBufferedLoop(st, *st.haCharBuffer);
  });
}

std::u32string getLine() { return hGetLine(stdinHandle()); }

}  // namespace tc::streams
