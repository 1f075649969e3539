// UTF-16 decoding: fewer than 2 bytes wait; a high surrogate waits for 4
// bytes and needs a low surrogate after it; a lone low surrogate is invalid.
// Encoding: surrogates (and values above U+10FFFF) are invalid; a unit or a
// pair is written whole or not at all.
#include "streams/codec/Utf16Codec.h"

#include "streams/codec/CodingStep.h"
#include "streams/codec/Recovery.h"

namespace tc::streams {

// The positions live in i and j, and the buffers change only in endStep, so each stop sets why and
// breaks rather than returning.
template <ByteOrder Order>
CodingProgress utf16Decode(ByteBuffer& input, CharBuffer& output) {
  const std::uint8_t* p = input.data();
  char32_t* o = output.data();
  std::size_t i = input.bufL, j = output.bufR;
  const std::size_t n = input.bufR, m = output.bufSize;
  CodingProgress why;
  for (;;) {
    // Room is tested before input, so a step that runs out of both at once reports
    // OutputUnderflow.
    if (j == m) { why = CodingProgress::OutputUnderflow; break; }
    if (i == n) { why = CodingProgress::InputUnderflow; break; }
    const std::size_t k = n - i;
    if (k < 2) { why = CodingProgress::InputUnderflow; break; }
    const std::uint32_t u = loadUnit16<Order>(p + i);
    if (u < 0xD800 || u > 0xDFFF) {
      o[j++] = u;
      i += 2;
      continue;
    }
    if (u > 0xDBFF) { why = CodingProgress::InvalidSequence; break; }
    // i stays on the high surrogate, so its two bytes remain in the input and are read again once
    // the rest has arrived.
    if (k < 4) { why = CodingProgress::InputUnderflow; break; }
    const std::uint32_t u2 = loadUnit16<Order>(p + i + 2);
    if (u2 < 0xDC00 || u2 > 0xDFFF) { why = CodingProgress::InvalidSequence; break; }
    o[j++] = combineSurrogates(u, u2);
    i += 4;
  }
  return endStep(input, i, output, j, why);
}

// The input index moves only after a code point's bytes are all stored, so a stop for want of room
// leaves that code point to be taken again.
template <ByteOrder Order>
CodingProgress utf16Encode(CharBuffer& input, ByteBuffer& output) {
  const char32_t* p = input.data();
  std::uint8_t* o = output.data();
  std::size_t i = input.bufL, j = output.bufR;
  const std::size_t n = input.bufR, m = output.bufSize;
  CodingProgress why;
  for (;;) {
    if (j == m) { why = CodingProgress::OutputUnderflow; break; }
    if (i == n) { why = CodingProgress::InputUnderflow; break; }
    const char32_t c = p[i];
    if (!isScalarValue(c)) { why = CodingProgress::InvalidSequence; break; }
    if (c < 0x10000) {
      // One free byte passes the j == m test, so OutputUnderflow can come back with the output not
      // quite full.
      if (m - j < 2) { why = CodingProgress::OutputUnderflow; break; }
      storeUnit16<Order>(o + j, c);
      j += 2;
    } else {
      if (m - j < 4) { why = CodingProgress::OutputUnderflow; break; }
      // isScalarValue has capped c at U+10FFFF, so v fits in 20 bits, ten for each unit. U+1F600
      // gives v = 0xF600, hence 0xD83D and 0xDE00.
      const char32_t v = c - 0x10000;
      storeUnit16<Order>(o + j, 0xD800 + (v >> 10));
      storeUnit16<Order>(o + j + 2, 0xDC00 + (v & 0x3FF));
      j += 4;
    }
    ++i;
  }
  return endStep(input, i, output, j, why);
}

// The template bodies are in this source file, so other sources link to these instantiations.
template CodingProgress utf16Decode<ByteOrder::LittleEndian>(ByteBuffer&, CharBuffer&);
template CodingProgress utf16Decode<ByteOrder::BigEndian>(ByteBuffer&, CharBuffer&);
template CodingProgress utf16Encode<ByteOrder::LittleEndian>(CharBuffer&, ByteBuffer&);
template CodingProgress utf16Encode<ByteOrder::BigEndian>(CharBuffer&, ByteBuffer&);

// The byte order is fixed here: a leading U+FEFF is decoded as an ordinary character, and the
// encoder adds none.
TextEncodingRef mkUTF16le(CodingFailureMode mode) {
  return makeStepEncoding<utf16Decode<ByteOrder::LittleEndian>,
                          utf16Encode<ByteOrder::LittleEndian>>(U"UTF-16LE", mode);
}

TextEncodingRef mkUTF16be(CodingFailureMode mode) {
  return makeStepEncoding<utf16Decode<ByteOrder::BigEndian>, utf16Encode<ByteOrder::BigEndian>>(
      U"UTF-16BE", mode);
}

}  // namespace tc::streams
