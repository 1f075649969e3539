// UTF-8 decoding by the lead byte b0 and the number k of bytes available:
// 00..7F one byte; 80..C1 invalid; C2..DF two; E0..EF three; F0..F4 four;
// F5..FF invalid once a second byte is there. The second byte's range
// depends on b0 (E0: A0..BF, ED: 80..9F, F0: 90..BF, F4: 80..8F), which rules
// out overlong forms, surrogates and values above U+10FFFF.
#include "streams/codec/Utf8Codec.h"

#include "streams/codec/CodingStep.h"
#include "streams/codec/Recovery.h"
#include "streams/codec/Utf16Codec.h"

namespace tc::streams {

namespace {

bool isTrail(std::uint8_t b) noexcept { return (b & 0xC0) == 0x80; }

// The range allowed for the second byte of a sequence led by b0 (E0..F4).
struct Range {
  std::uint8_t lo, hi;
};
Range secondByteRange(std::uint8_t b0) noexcept {
  switch (b0) {
    case 0xE0: return {0xA0, 0xBF};
    case 0xED: return {0x80, 0x9F};
    case 0xF0: return {0x90, 0xBF};
    case 0xF4: return {0x80, 0x8F};
    default: return {0x80, 0xBF};
  }
}

bool inRange(std::uint8_t b, Range r) noexcept { return b >= r.lo && b <= r.hi; }



}  // namespace

CodingProgress utf8Decode(ByteBuffer& input, CharBuffer& output) {
  const std::uint8_t* p = input.data();
  char32_t* o = output.data();
  std::size_t i = input.bufL, j = output.bufR;
  const std::size_t n = input.bufR, m = output.bufSize;
  CodingProgress why;
  for (;;) {
    if (j == m) { why = CodingProgress::OutputUnderflow; break; }
    if (i == n) { why = CodingProgress::InputUnderflow; break; }
    const std::uint8_t b0 = p[i];
    if (b0 < 0x80) {
      o[j++] = b0;
      ++i;
      continue;
    }
    const std::size_t k = n - i;
    if (b0 < 0xC2) { why = CodingProgress::InvalidSequence; break; }
    if (b0 < 0xE0) {
      if (k < 2) { why = CodingProgress::InputUnderflow; break; }
      const std::uint8_t b1 = p[i + 1];
      if (!isTrail(b1)) { why = CodingProgress::InvalidSequence; break; }
      o[j++] = (char32_t(b0 & 0x1F) << 6) | (b1 & 0x3F);
      i += 2;
      continue;
    }
    if (k < 2) { why = CodingProgress::InputUnderflow; break; }  // also F5..FF
    if (b0 > 0xF4) { why = CodingProgress::InvalidSequence; break; }
    const std::uint8_t b1 = p[i + 1];
    if (!inRange(b1, secondByteRange(b0))) { why = CodingProgress::InvalidSequence; break; }
    if (k < 3) { why = CodingProgress::InputUnderflow; break; }
    const std::uint8_t b2 = p[i + 2];
    if (!isTrail(b2)) { why = CodingProgress::InvalidSequence; break; }
    if (b0 < 0xF0) {
      o[j++] = (char32_t(b0 & 0x0F) << 12) | (char32_t(b1 & 0x3F) << 6) | (b2 & 0x3F);
      i += 3;
      continue;
    }
    if (k < 4) { why = CodingProgress::InputUnderflow; break; }
    const std::uint8_t b3 = p[i + 3];
    if (!isTrail(b3)) { why = CodingProgress::InvalidSequence; break; }
    o[j++] = (char32_t(b0 & 0x07) << 18) | (char32_t(b1 & 0x3F) << 12) |
             (char32_t(b2 & 0x3F) << 6) | (b3 & 0x3F);
    i += 4;
  }
  return endStep(input, i, output, j, why);
}

CodingProgress utf8Encode(CharBuffer& input, ByteBuffer& output) {
  const char32_t* p = input.data();
  std::uint8_t* o = output.data();
  std::size_t i = input.bufL, j = output.bufR;
  const std::size_t n = input.bufR, m = output.bufSize;
  CodingProgress why;
  for (;;) {
    if (j == m) { why = CodingProgress::OutputUnderflow; break; }
    if (i == n) { why = CodingProgress::InputUnderflow; break; }
    const char32_t c = p[i];
    if (c < 0x80) {
      o[j++] = static_cast<std::uint8_t>(c);
      ++i;
      continue;
    }
    // Decided before the room is looked at. Values above U+10FFFF have no
    // UTF-8 form either; writing them would produce malformed bytes.
    if (!isScalarValue(c)) { why = CodingProgress::InvalidSequence; break; }
    const std::size_t need = c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
    if (m - j < need) { why = CodingProgress::OutputUnderflow; break; }
    switch (need) {
      case 2:
        o[j] = static_cast<std::uint8_t>(0xC0 | (c >> 6));
        break;
      case 3:
        o[j] = static_cast<std::uint8_t>(0xE0 | (c >> 12));
        o[j + 1] = static_cast<std::uint8_t>(0x80 | ((c >> 6) & 0x3F));
        break;
      default:
        o[j] = static_cast<std::uint8_t>(0xF0 | (c >> 18));
        o[j + 1] = static_cast<std::uint8_t>(0x80 | ((c >> 12) & 0x3F));
        o[j + 2] = static_cast<std::uint8_t>(0x80 | ((c >> 6) & 0x3F));
        break;
    }
    o[j + need - 1] = static_cast<std::uint8_t>(0x80 | (c & 0x3F));
    j += need;
    ++i;
  }
  return endStep(input, i, output, j, why);
}

TextEncodingRef mkUTF8(CodingFailureMode mode) {
  return makeStepEncoding<utf8Decode, utf8Encode>(U"UTF-8", mode);
}

}  // namespace tc::streams
