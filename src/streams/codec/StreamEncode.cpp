// The driver of conversion steps: a step that refuses the very first element
// of its input hands that element to recover and runs again; any other stop
// ends the run. So elements before a bad one are always delivered first.
#include "streams/codec/TextEncoding.h"

namespace tc::streams {

template <typename From, typename To>
void streamEncode(BufferCodec<From, To>& codec, Buffer<From>& input, Buffer<To>& output) {
  for (;;) {
    const std::size_t bufL = input.bufL;
    const CodingProgress progress = codec.encode(input, output);
    // An InvalidSequence step never takes all input, so bufL was not reset.
    if (progress != CodingProgress::InvalidSequence || input.bufL != bufL) return;
    // recover raises or moves bufL on by one, so this loop ends.
    codec.recover(input, output);
  }
}

template void streamEncode(BufferCodec<std::uint8_t, char32_t>&, ByteBuffer&, CharBuffer&);
template void streamEncode(BufferCodec<char32_t, std::uint8_t>&, CharBuffer&, ByteBuffer&);

}  // namespace tc::streams
