// What a codec does with the element that a step refused, by failure mode:
// raise the decoding or encoding failure, or skip the element. Every codec
// derives from RecoveringCodec, which holds its mode.
#pragma once

#include <type_traits>

#include "streams/codec/TextEncoding.h"

namespace tc::streams {

// ErrorOnCodingFailure raises ioe_invalidByteSequence / ioe_invalidCharacter;
// IgnoreCodingFailure skips the element at input.bufL.
// Precondition: input is not empty.
void recoverDecode(CodingFailureMode mode, ByteBuffer& input, CharBuffer& output);
void recoverEncode(CodingFailureMode mode, CharBuffer& input, ByteBuffer& output);

template <typename From, typename To>
class RecoveringCodec : public BufferCodec<From, To> {
 public:
  explicit RecoveringCodec(CodingFailureMode mode) : mode_(mode) {}

  void recover(Buffer<From>& input, Buffer<To>& output) override {
    if constexpr (std::is_same_v<From, std::uint8_t>) {
      recoverDecode(mode_, input, output);
    } else {
      recoverEncode(mode_, input, output);
    }
  }

 private:
  CodingFailureMode mode_;
};

// A codec whose step is a plain function of the two buffers.
template <typename From, typename To, CodingProgress (*Step)(Buffer<From>&, Buffer<To>&)>
class StepCodec final : public RecoveringCodec<From, To> {
 public:
  using RecoveringCodec<From, To>::RecoveringCodec;
  CodingProgress encode(Buffer<From>& input, Buffer<To>& output) override {
    return Step(input, output);
  }
};

// A TextEncoding whose decoder and encoder are the two step functions.
template <CodingProgress (*Decode)(ByteBuffer&, CharBuffer&),
          CodingProgress (*Encode)(CharBuffer&, ByteBuffer&)>
TextEncodingRef makeStepEncoding(std::u32string name, CodingFailureMode mode) {
  return std::make_shared<const TextEncoding>(TextEncoding{
      std::move(name),
      [mode] { return std::make_unique<StepCodec<std::uint8_t, char32_t, Decode>>(mode); },
      [mode] { return std::make_unique<StepCodec<char32_t, std::uint8_t, Encode>>(mode); }});
}

}  // namespace tc::streams
