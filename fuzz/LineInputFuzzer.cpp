// Fuzz target of the decoders with line input: bytes in a chosen code page,
// delivered by a fake device in reads of chosen sizes, are read line by line
// with hGetLine until it fails. Nothing may crash or hang, the only failures
// are the end of input (once every byte is accounted for) and undecodable
// input (with bytes left that no line took), and every line that comes back
// re-encodes to its own bytes:
//
// - One form per character (UTF-8, UTF-16, UTF-32, the single-byte code
//   pages): the line's characters, encoded with the same code page, are
//   exactly the bytes of the line without its line end. The next bytes are
//   then the encoded line end (LF, or with CRLF input CR LF; a line that ends
//   in CR never stands before a lone LF then), or nothing at the end of input.
//   In code page 875 the bytes 0x3F, 0xDC, 0xE1, 0xEC, 0xED, 0xFC and 0xFD all
//   stand for U+001A, which encodes to one of them: there a byte may come
//   back as another byte of the same character.
// - Several forms per character (the multi-byte code pages of the platform,
//   whose tables map some characters from more than one byte sequence):
//   these code pages are ASCII-compatible and no byte of a multi-byte
//   character is 0x0A, so a line's bytes run up to the next byte 0x0A (less
//   a CR before it with CRLF input). Those bytes decoded in one piece are the
//   line, whatever the reads were, and the line's characters encoded decode
//   back to the line.
//
// Input layout: byte 0 chooses the code page (kCodePages, modulo its size);
// byte 1 holds the input line end in bit 0 (0: CRLF, 1: LF) and in bits 1..3
// a count n of read sizes; then n bytes, each a read size (v + 1 bytes; 255:
// all that is left), used in turn until the bytes run out; then the bytes.
// Without read sizes the bytes come as one read (split by the buffer's room).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "process/failure/IOException.h"
#include "streams/codec/SingleByteTables.h"
#include "streams/codec/TextEncoding.h"
#include "streams/handle/MkHandle.h"
#include "streams/support/CodecSteps.h"
#include "streams/support/FakeDevice.h"
#include "streams/text/LineInput.h"

namespace {

using tc::fuzz::fail;
using tc::fuzz::showCodePoints;
using tc::streams::testing::Bytes;

enum class Forms { One, Several };

struct CodePage {
  std::uint32_t number;
  Forms forms;
};

// Kept in this order: the sample inputs name their code page by its index.
constexpr CodePage kCodePages[] = {
    // The Unicode forms.
    {65001, Forms::One}, {1200, Forms::One}, {1201, Forms::One}, {12000, Forms::One},
    {12001, Forms::One},
    // The built-in single-byte tables.
    {37, Forms::One}, {1026, Forms::One}, {1250, Forms::One}, {1251, Forms::One},
    {1252, Forms::One}, {1253, Forms::One}, {1254, Forms::One}, {1255, Forms::One},
    {1256, Forms::One}, {1257, Forms::One}, {1258, Forms::One}, {437, Forms::One},
    {500, Forms::One}, {737, Forms::One}, {775, Forms::One}, {850, Forms::One},
    {852, Forms::One}, {855, Forms::One}, {857, Forms::One}, {860, Forms::One},
    {861, Forms::One}, {862, Forms::One}, {863, Forms::One}, {864, Forms::One},
    {865, Forms::One}, {866, Forms::One}, {869, Forms::One}, {874, Forms::One},
    {875, Forms::One},
    // Single-byte code pages of the platform's conversion.
    {858, Forms::One}, {20127, Forms::One}, {20866, Forms::One}, {28595, Forms::One},
    // Multi-byte code pages of the platform's conversion.
    {932, Forms::Several}, {936, Forms::Several}, {949, Forms::Several},
    {950, Forms::Several}, {54936, Forms::Several}, {20932, Forms::Several},
    {51949, Forms::Several},
};
constexpr std::size_t kCodePageCount = std::size(kCodePages);

std::string hexBytes(const std::uint8_t* p, std::size_t n) {
  static const char digits[] = "0123456789ABCDEF";
  std::string s;
  for (std::size_t i = 0; i < n; ++i) {
    if (i) s.push_back(' ');
    s.push_back(digits[p[i] >> 4]);
    s.push_back(digits[p[i] & 15]);
  }
  return s;
}

std::string context(std::uint32_t cp, const std::u32string& line) {
  return "code page " + std::to_string(cp) + ", line " + showCodePoints(line);
}

// The line's characters in the code page; an accepted line that has no
// encoding is itself a finding.
Bytes encodeLine(const tc::streams::TextEncoding& e, std::uint32_t cp,
                 const std::u32string& line) {
  try {
    return tc::streams::testing::encodeAll(e, line);
  } catch (const tc::process::IOException&) {
    fail("an accepted line encodes in its code page", context(cp, line));
  }
}

// Equal bytes, or bytes of one character of a single-byte table.
bool sameCharacterBytes(const tc::streams::SingleByteCP* table, std::uint8_t a, std::uint8_t b) {
  return a == b || (table && table->decoderArray[a] == table->decoderArray[b]);
}

bool startsWith(const std::vector<std::uint8_t>& in, std::size_t pos, const Bytes& b) {
  return in.size() - pos >= b.size() && std::equal(b.begin(), b.end(), in.begin() + pos);
}

// Checks one line against the bytes from pos and returns the position after
// its line end.
std::size_t checkLine(const CodePage& cp, const tc::streams::TextEncoding& e, bool crlf,
                      const std::vector<std::uint8_t>& in, std::size_t pos,
                      const std::u32string& line) {
  const Bytes encoded = encodeLine(e, cp.number, line);
  if (cp.forms == Forms::Several) {
    const auto lf = std::find(in.begin() + pos, in.end(), std::uint8_t{0x0A});
    const std::size_t next = static_cast<std::size_t>(lf - in.begin());
    std::size_t end = next;
    if (crlf && lf != in.end() && end > pos && in[end - 1] == 0x0D) --end;
    const Bytes own(in.begin() + pos, in.begin() + end);
    if (tc::streams::testing::decodeAll(e, own) != line) {
      fail("a line's bytes decode in one piece to the line",
           context(cp.number, line) + ", bytes " + hexBytes(own.data(), own.size()));
    }
    if (tc::streams::testing::decodeAll(e, encoded) != line) {
      fail("a line re-encodes to bytes of the same characters",
           context(cp.number, line) + ", bytes " + hexBytes(own.data(), own.size()) +
               ", encoded " + hexBytes(encoded.data(), encoded.size()));
    }
    return lf == in.end() ? in.size() : next + 1;
  }

  const tc::streams::SingleByteCP* table = tc::streams::findSingleByteCP(cp.number);
  const bool fits = in.size() - pos >= encoded.size() &&
                    std::equal(encoded.begin(), encoded.end(), in.begin() + pos,
                               [table](std::uint8_t a, std::uint8_t b) {
                                 return sameCharacterBytes(table, a, b);
                               });
  if (!fits) {
    const std::size_t shown = std::min(in.size() - pos, encoded.size() + 4);
    fail("a line re-encodes to its own bytes",
         context(cp.number, line) + ", encoded " + hexBytes(encoded.data(), encoded.size()) +
             ", input from there " + hexBytes(in.data() + pos, shown));
  }
  pos += encoded.size();
  const Bytes crlfBytes = encodeLine(e, cp.number, U"\r\n");
  const Bytes lfBytes = encodeLine(e, cp.number, U"\n");
  if (crlf && startsWith(in, pos, crlfBytes)) return pos + crlfBytes.size();
  if (startsWith(in, pos, lfBytes)) {
    if (crlf && !line.empty() && line.back() == U'\r') {
      fail("with CRLF input a line ending in CR never stands before a lone LF",
           context(cp.number, line));
    }
    return pos + lfBytes.size();
  }
  if (pos != in.size()) {
    const std::size_t shown = std::min<std::size_t>(in.size() - pos, 8);
    fail("a line is followed by its line end or the end of input",
         context(cp.number, line) + ", then " + hexBytes(in.data() + pos, shown));
  }
  return pos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const CodePage& cp = kCodePages[data[0] % kCodePageCount];
  const bool crlf = (data[1] & 1) == 0;
  const std::size_t sizes = (data[1] >> 1) & 7;
  if (size < 2 + sizes) return 0;
  const std::uint8_t* readSizes = data + 2;
  const std::vector<std::uint8_t> in(data + 2 + sizes, data + size);

  tc::streams::testing::FakeDevice dev;
  tc::streams::testing::ScopedDevice scope(dev);
  if (sizes == 0) {
    if (!in.empty()) dev.deliver(std::string(in.begin(), in.end()));
  } else {
    for (std::size_t at = 0, k = 0; at < in.size(); k = (k + 1) % sizes) {
      const std::size_t want = readSizes[k] == 255 ? in.size() - at : readSizes[k] + std::size_t{1};
      const std::size_t n = std::min(want, in.size() - at);
      dev.deliver(std::string(in.begin() + static_cast<std::ptrdiff_t>(at),
                              in.begin() + static_cast<std::ptrdiff_t>(at + n)));
      at += n;
    }
  }

  const tc::streams::TextEncodingRef codec = tc::streams::codePageEncoding(cp.number);
  const tc::streams::Newline nl = crlf ? tc::streams::Newline::CRLF : tc::streams::Newline::LF;
  const tc::streams::HandleRef h =
      tc::streams::mkHandle(tc::streams::FD{0, 0}, U"<stdin>", tc::streams::HandleType::ReadHandle,
                            tc::streams::Buffered::Yes, codec, tc::streams::NewlineMode{nl, nl},
                            nullptr);

  std::size_t pos = 0;
  for (;;) {
    std::u32string line;
    try {
      line = tc::streams::hGetLine(h);
    } catch (const tc::process::IOException& e) {
      const std::string where = "code page " + std::to_string(cp.number) + ", " +
                                std::to_string(pos) + " of " + std::to_string(in.size()) +
                                " bytes taken by lines";
      if (e.ioe_type() == tc::process::IOErrorType::EOF_) {
        if (pos != in.size()) fail("the end of input comes after every byte", where);
      } else if (e.ioe_type() == tc::process::IOErrorType::InvalidArgument) {
        if (pos == in.size()) fail("undecodable input lies in bytes no line took", where);
      } else {
        fail("line input fails only at the end or on undecodable input",
             where + ": " + showCodePoints(tc::process::showIOException(e)));
      }
      break;
    }
    if (pos >= in.size()) {
      fail("a line comes only from bytes not yet taken", context(cp.number, line));
    }
    pos = checkLine(cp, *codec, crlf, in, pos, line);
  }
  return 0;
}
