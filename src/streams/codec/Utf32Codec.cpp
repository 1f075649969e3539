// UTF-32: fewer than 4 bytes wait for more; every complete value that is a
// Unicode scalar value is one code point.
#include "streams/codec/Utf32Codec.h"

#include "streams/codec/CodingStep.h"
#include "streams/codec/Recovery.h"
#include "streams/codec/Utf16Codec.h"

namespace tc::streams {

// Converts between byte buffers and code points with a decode and an encode loop of the same
// shape. Local indices i and j move past whole units only, each exit leaves its reason in why, and
// endStep receives the indices and that reason. The two factories pair the loops for one byte
// order through makeStepEncoding.
template <ByteOrder Order>
CodingProgress utf32Decode(ByteBuffer& input, CharBuffer& output) {
  const std::uint8_t* p = input.data();
  char32_t* o = output.data();
  std::size_t i = input.bufL, j = output.bufR;
  const std::size_t n = input.bufR, m = output.bufSize;
  CodingProgress why;
  for (;;) {
    // Full output is tested first, so it is reported even when the input is also empty or invalid.
    if (j == m) { why = CodingProgress::OutputUnderflow; break; }
    // With 6 bytes left, one code point is taken and i stops before the last 2.
    if (n - i < 4) { why = CodingProgress::InputUnderflow; break; }
    const char32_t c = loadUnit32<Order>(p + i);
    if (!isScalarValue(c)) { why = CodingProgress::InvalidSequence; break; }
    o[j++] = c;
    i += 4;
  }
  return endStep(input, i, output, j, why);
}

template <ByteOrder Order>
CodingProgress utf32Encode(CharBuffer& input, ByteBuffer& output) {
  const char32_t* p = input.data();
  std::uint8_t* o = output.data();
  std::size_t i = input.bufL, j = output.bufR;
  const std::size_t n = input.bufR, m = output.bufSize;
  CodingProgress why;
  for (;;) {
    if (j == m) { why = CodingProgress::OutputUnderflow; break; }
    if (i == n) { why = CodingProgress::InputUnderflow; break; }
    const char32_t c = p[i];
    // Values above U+10FFFF are refused too: they are no UTF-32 text.
    if (!isScalarValue(c)) { why = CodingProgress::InvalidSequence; break; }
    // Tested after validity, so a bad value is reported even with 1 to 3 bytes free. With 10 bytes
    // free, two code points are written and the third stays in the input.
    if (m - j < 4) { why = CodingProgress::OutputUnderflow; break; }
    storeUnit32<Order>(o + j, c);
    j += 4;
    ++i;
  }
  return endStep(input, i, output, j, why);
}

TextEncodingRef mkUTF32le(CodingFailureMode mode) {
  return makeStepEncoding<utf32Decode<ByteOrder::LittleEndian>,
                          utf32Encode<ByteOrder::LittleEndian>>(U"UTF-32LE", mode);
}

TextEncodingRef mkUTF32be(CodingFailureMode mode) {
  return makeStepEncoding<utf32Decode<ByteOrder::BigEndian>, utf32Encode<ByteOrder::BigEndian>>(
      U"UTF-32BE", mode);
}

// The template bodies are in this file, so users of the header's declarations link against these
// instantiations.
template CodingProgress utf32Decode<ByteOrder::LittleEndian>(ByteBuffer&, CharBuffer&);
template CodingProgress utf32Decode<ByteOrder::BigEndian>(ByteBuffer&, CharBuffer&);
template CodingProgress utf32Encode<ByteOrder::LittleEndian>(CharBuffer&, ByteBuffer&);
template CodingProgress utf32Encode<ByteOrder::BigEndian>(CharBuffer&, ByteBuffer&);

}  // namespace tc::streams
