// Single-byte table steps. Decoding byte b: c = decoderArray[b], refused when
// c = 0 and b != 0. Encoding c: refused above encoderMax, else the byte from
// the block table, refused when it is 0 and c != U+0000. Each step runs over
// min(input, room) elements at once.
#include "streams/codec/SingleByteCodec.h"

#include <algorithm>

#include "streams/codec/CodingStep.h"
#include "streams/codec/Recovery.h"

namespace tc::streams {

const SingleByteCP* findSingleByteCP(std::uint32_t codePage) noexcept {
  for (const CodePageTable& entry : codePageMap) {
    if (entry.codePage == codePage) return entry.table;
  }
  return nullptr;
}

int singleByteOf(const SingleByteCP& cp, char32_t c) noexcept {
  const CompactArray& e = cp.encoderArray;
  if (c > e.encoderMax) return -1;
  const std::uint8_t b =
      e.encoderValues[e.encoderIndices[c >> CompactArray::blockBitSize] +
                      (c & (CompactArray::blockSize - 1))];
  return b == 0 && c != 0 ? -1 : b;
}

namespace {

// One byte per code point in either direction: maps min(input, room)
// elements until `map` refuses one (gives -1).
template <typename From, typename To, typename Map>
CodingProgress mapOneToOne(Buffer<From>& input, Buffer<To>& output, Map map) {
  const From* p = input.data() + input.bufL;
  To* o = output.data() + output.bufR;
  const std::size_t len = std::min(input.count(), output.room());
  std::size_t k = 0;
  for (; k < len; ++k) {
    const long v = map(p[k]);
    if (v < 0) break;
    o[k] = static_cast<To>(v);
  }
  // Stopped early: refused. Else the shorter of the two ran out.
  const CodingProgress why = k < len               ? CodingProgress::InvalidSequence
                             : k == output.room() ? CodingProgress::OutputUnderflow
                                                  : CodingProgress::InputUnderflow;
  return endStep(input, input.bufL + k, output, output.bufR + k, why);
}

}  // namespace

CodingProgress singleByteDecode(const SingleByteCP& cp, ByteBuffer& input, CharBuffer& output) {
  return mapOneToOne(input, output, [&cp](std::uint8_t b) -> long {
    const char32_t c = cp.decoderArray[b];
    return c == 0 && b != 0 ? -1 : static_cast<long>(c);
  });
}

CodingProgress singleByteEncode(const SingleByteCP& cp, CharBuffer& input, ByteBuffer& output) {
  return mapOneToOne(input, output, [&cp](char32_t c) -> long { return singleByteOf(cp, c); });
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
  const SingleByteCP& cp_;
};

}  // namespace

TextEncodingRef mkSingleByteEncoding(std::u32string name, CodingFailureMode mode,
                                     const SingleByteCP& cp) {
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
