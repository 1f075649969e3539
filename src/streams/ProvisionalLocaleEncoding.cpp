// PROVISIONAL: a minimal locale codec (Latin-1, refusing what it cannot
// convert) and the codec driver, so that the standard Handles link before
// the code-page codec lands. This file goes when the codec is merged.
#include <memory>

#include "process/IOException.h"
#include "streams/TextEncoding.h"

namespace tc::streams {

// Drives a codec over two buffers: streamEncode calls encode until it stops for want of input or
// room, and calls recover only for an element refused at the very front. Elements before a refused
// one are thus delivered first, and the next call meets the refusal. getLocaleEncoding supplies
// factories for both directions of Latin1, whose recover always raises.
template <typename From, typename To>
void streamEncode(BufferCodec<From, To>& codec, Buffer<From>& input, Buffer<To>& output) {
  for (;;) {
    const std::size_t before = input.bufL;
    const CodingProgress p = codec.encode(input, output);
    // With U+0061 U+0100 the first call writes 0x61 and returns; the second makes no progress and
    // recovers. A recover that returns must have moved past the element, or this loop never ends.
    if (p == CodingProgress::InvalidSequence && input.bufL == before) {
      codec.recover(input, output);
      continue;
    }
    return;
  }
}

// The template body is visible only here, so other element pairs need their own instantiation.
template void streamEncode<std::uint8_t, char32_t>(BufferCodec<std::uint8_t, char32_t>&,
                                                   Buffer<std::uint8_t>&, Buffer<char32_t>&);
template void streamEncode<char32_t, std::uint8_t>(BufferCodec<char32_t, std::uint8_t>&,
                                                   Buffer<char32_t>&, Buffer<std::uint8_t>&);

namespace {

template <typename From, typename To, bool kEncode>
class Latin1 final : public BufferCodec<From, To> {
 public:
  CodingProgress encode(Buffer<From>& in, Buffer<To>& out) override {
    while (true) {
      if (in.isEmpty()) {
        in.bufL = in.bufR = 0;
        return CodingProgress::InputUnderflow;
      }
      if (out.isFull()) return CodingProgress::OutputUnderflow;
      const auto c = static_cast<std::uint32_t>(in[in.bufL]);
      // Only encoding can get here, as a byte never exceeds 0xFF; bufL stays on the refused
      // element, as streamEncode's test requires.
      if (c > 0xFF) return CodingProgress::InvalidSequence;
      out[out.bufR++] = static_cast<To>(c);
      ++in.bufL;
    }
  }
  void recover(Buffer<From>&, Buffer<To>&) override {
    process::ioError(kEncode ? process::ioe_invalidCharacter()
                             : process::ioe_invalidByteSequence());
  }
};

}  // namespace

TextEncodingRef getLocaleEncoding() {
  static const TextEncodingRef enc = std::make_shared<const TextEncoding>(TextEncoding{
      U"ISO-8859-1",
      [] { return std::make_unique<Latin1<std::uint8_t, char32_t, false>>(); },
      [] { return std::make_unique<Latin1<char32_t, std::uint8_t, true>>(); }});
  return enc;
}

}  // namespace tc::streams
