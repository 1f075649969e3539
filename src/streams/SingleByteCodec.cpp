// Single-byte table steps. Decoding byte b: c = decoderArray[b], refused when
// c = 0 and b != 0. Encoding c: refused above encoderMax, else the byte from
// the block table, refused when it is 0 and c != U+0000. Each step runs over
// min(input, room) elements at once.
#include "streams/SingleByteCodec.h"

#include <algorithm>

#include "streams/Recovery.h"

namespace tc::streams {

// Finds the table of a code page and converts between bytes and characters with it. The two step
// functions share one contract: convert as far as possible, advance both windows by the same
// number of elements, and report why they stopped. SingleByteCodec wraps either step for
// RecoveringCodec, and mkSingleByteEncoding packs a factory for each direction into a
// TextEncoding. The search returns null for a code page that is not in the map.
const SingleByteCP* findSingleByteCP(std::uint32_t codePage) noexcept {
  for (const CodePageTable& entry : codePageMap) {
    if (entry.codePage == codePage) return entry.table;
  }
  return nullptr;
}

int singleByteOf(const SingleByteCP& cp, char32_t c) noexcept {
  const CompactArray& e = cp.encoderArray;
  // Must come before the lookup, since a larger c could index past the tables.
  if (c > e.encoderMax) return -1;
  // The high bits of c select a block's offset in encoderValues, and the low bits select the place
  // within that block.
  const std::uint8_t b =
      e.encoderValues[e.encoderIndices[c >> CompactArray::blockBitSize] +
                      (c & (CompactArray::blockSize - 1))];
  return b == 0 && c != 0 ? -1 : b;
}

CodingProgress singleByteDecode(const SingleByteCP& cp, ByteBuffer& input, CharBuffer& output) {
  const std::uint8_t* p = input.data() + input.bufL;
  char32_t* o = output.data() + output.bufR;
  const std::size_t len = std::min(input.count(), output.room());
  std::size_t k = 0;
  for (; k < len; ++k) {
    const std::uint8_t b = p[k];
    const char32_t c = cp.decoderArray[b];
    if (c == 0 && b != 0) break;
    o[k] = c;
  }
  // After a refusal at k the windows advance by k only, so the refused byte stays first in the
  // input.
  input.bufL += k;
  output.bufR += k;
  // A full output is reported even when the input ran out too: 3 good bytes into room for 3 give
  // OutputUnderflow, into room for 4 InputUnderflow.
  CodingProgress why = k < len               ? CodingProgress::InvalidSequence
                       : output.isFull()     ? CodingProgress::OutputUnderflow
                                             : CodingProgress::InputUnderflow;
  input.resetIfEmpty();
  return why;
}

CodingProgress singleByteEncode(const SingleByteCP& cp, CharBuffer& input, ByteBuffer& output) {
  const char32_t* p = input.data() + input.bufL;
  std::uint8_t* o = output.data() + output.bufR;
  const std::size_t len = std::min(input.count(), output.room());
  std::size_t k = 0;
  for (; k < len; ++k) {
    const int b = singleByteOf(cp, p[k]);
    if (b < 0) break;
    o[k] = static_cast<std::uint8_t>(b);
  }
  input.bufL += k;
  output.bufR += k;
  CodingProgress why = k < len               ? CodingProgress::InvalidSequence
                       : output.isFull()     ? CodingProgress::OutputUnderflow
                                             : CodingProgress::InputUnderflow;
  input.resetIfEmpty();
  return why;
}

namespace {

template <typename From, typename To,
          CodingProgress (*Step)(const SingleByteCP&, Buffer<From>&, Buffer<To>&)>
class SingleByteCodec final : public RecoveringCodec<From, To> {
 public:
  SingleByteCodec(CodingFailureMode mode, const SingleByteCP& cp)
      : RecoveringCodec<From, To>(mode), cp_(cp) {}
  CodingProgress encode(Buffer<From>& input, Buffer<To>& output) override {
    return Step(cp_, input, output);
  }

 private:
  // Held by reference, so the table must outlive the codec.
  const SingleByteCP& cp_;
};

}  // namespace

TextEncodingRef mkSingleByteEncoding(std::u32string name, CodingFailureMode mode,
                                     const SingleByteCP& cp) {
  // Both factories keep this pointer and not a copy, so cp must outlive the encoding as well.
  const SingleByteCP* table = &cp;
  return std::make_shared<const TextEncoding>(TextEncoding{
      std::move(name),
      [mode, table] {
        return std::make_unique<SingleByteCodec<std::uint8_t, char32_t, singleByteDecode>>(
            mode, *table);
      },
      [mode, table] {
        return std::make_unique<SingleByteCodec<char32_t, std::uint8_t, singleByteEncode>>(
            mode, *table);
      }});
}

}  // namespace tc::streams
