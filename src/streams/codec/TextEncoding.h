// Text codecs: a TextEncoding makes decoders (bytes to code points) and
// encoders (code points to bytes); every codec offers one conversion step over
// a pair of Buffers, and streamEncode drives steps with recovery.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "streams/buffer/Buffer.h"

namespace tc::streams {

// Why a conversion step stopped.
enum class CodingProgress { InputUnderflow, OutputUnderflow, InvalidSequence };

// What a codec does with input it cannot convert.
enum class CodingFailureMode { ErrorOnCodingFailure, IgnoreCodingFailure };

template <typename From, typename To>
class BufferCodec {
 public:
  virtual ~BufferCodec() = default;
  // One step: takes input from input.bufL, appends output at output.bufR.
  // When every input element was taken, input is reset to bufL = bufR = 0.
  virtual CodingProgress encode(Buffer<From>& input, Buffer<To>& output) = 0;
  // Deals with the element at input.bufL that the step refused: raises in
  // ErrorOnCodingFailure, skips it in IgnoreCodingFailure.
  virtual void recover(Buffer<From>& input, Buffer<To>& output) = 0;
  // Every codec here is stateless: close, getState and setState do nothing.
  virtual void close() {}
};

using TextDecoder = BufferCodec<std::uint8_t, char32_t>;
using TextEncoder = BufferCodec<char32_t, std::uint8_t>;

struct TextEncoding {
  std::u32string textEncodingName;
  std::function<std::unique_ptr<TextDecoder>()> mkTextDecoder;
  std::function<std::unique_ptr<TextEncoder>()> mkTextEncoder;
};

using TextEncodingRef = std::shared_ptr<const TextEncoding>;

// Runs encode; on InvalidSequence with no input taken in this run, recovers
// and starts again. Returns when a step stops for any other reason.
template <typename From, typename To>
void streamEncode(BufferCodec<From, To>& codec, Buffer<From>& input, Buffer<To>& output);

// The code page of the run, worked out once on first use.
std::uint32_t currentCodePage();

// The codec of a code page (UTF-8, UTF-16/32 either order, the built-in
// single-byte tables, else the platform's conversion functions).
TextEncodingRef mkCodePageEncoding(CodingFailureMode mode, std::uint32_t codePage);
TextEncodingRef codePageEncoding(std::uint32_t codePage);

TextEncodingRef mkUTF8(CodingFailureMode mode);
TextEncodingRef mkUTF16le(CodingFailureMode mode);
TextEncodingRef mkUTF16be(CodingFailureMode mode);
TextEncodingRef mkUTF32le(CodingFailureMode mode);
TextEncodingRef mkUTF32be(CodingFailureMode mode);

// The codec of the standard streams (ErrorOnCodingFailure), made once.
TextEncodingRef localeEncoding();
TextEncodingRef getLocaleEncoding();
// The codec of texts exchanged with the C runtime (IgnoreCodingFailure).
TextEncodingRef getForeignEncoding();

}  // namespace tc::streams
