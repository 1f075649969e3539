// Conversions of the texts exchanged with the C runtime through the run's
// foreign encoding, which skips what cannot be converted: whole buffers of
// steps, and bytes left over at the end (a cut-off sequence) dropped one by
// one. They never fail: should the codec itself be unmakeable, only ASCII
// passes. Making the run's own codec can fail, and that failure's text is
// decoded here with the same codec (errnoFailure): makingCodec lets the inner
// attempt pass ASCII instead of trying to make the codec again.
#include "streams/codec/ForeignText.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "process/failure/IOException.h"
#include "platform/Platform.h"
#include "streams/codec/ForeignConversion.h"

namespace tc::streams {

namespace {

thread_local bool makingCodec = false;

template <typename Codec>
std::unique_ptr<Codec> makeCodec(const std::function<std::unique_ptr<Codec>()>& make) {
  if (makingCodec) return nullptr;
  makingCodec = true;
  std::unique_ptr<Codec> codec;
  try {
    codec = make();
  } catch (const process::IOException&) {
    codec = nullptr;
  }
  makingCodec = false;
  return codec;
}

// Runs codec over all of `in`, dropping what it refuses, and appends to out.
template <typename From, typename To, typename Out>
void convertAll(BufferCodec<From, To>& codec, const From* in, std::size_t count, Out& out) {
  constexpr std::size_t kChunk = 2048;
  Buffer<From> input = Buffer<From>::make(std::max<std::size_t>(count, 1), BufferState::ReadBuffer);
  std::copy(in, in + count, input.data());
  input.bufR = count;
  Buffer<To> output = Buffer<To>::make(kChunk, BufferState::WriteBuffer);
  while (!input.isEmpty()) {
    const std::size_t bufL = input.bufL;
    streamEncode(codec, input, output);
    for (std::size_t k = output.bufL; k < output.bufR; ++k) {
      out.push_back(static_cast<typename Out::value_type>(output[k]));
    }
    const bool progressed = output.bufR > 0 || input.bufL != bufL;
    output.bufL = output.bufR = 0;
    // No progress with an empty output: what is left only begins a sequence
    // that no more input will complete, or a step refused it; drop one.
    if (!progressed && !input.isEmpty()) ++input.bufL;
  }
}

template <typename T>
bool isAscii(T c) noexcept { return static_cast<std::uint32_t>(c) < 0x80; }

}  // namespace

std::u32string decodeSkipping(const TextEncoding& encoding, std::string_view bytes) {
  std::u32string text;
  if (auto decoder = makeCodec(encoding.mkTextDecoder)) {
    convertAll(*decoder, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), text);
  } else {
    std::copy_if(bytes.begin(), bytes.end(), std::back_inserter(text), isAscii<char>);
  }
  return text;
}

std::string encodeSkipping(const TextEncoding& encoding, std::u32string_view text) {
  std::string bytes;
  if (auto encoder = makeCodec(encoding.mkTextEncoder)) {
    convertAll(*encoder, text.data(), text.size(), bytes);
  } else {
    std::copy_if(text.begin(), text.end(), std::back_inserter(bytes), isAscii<char32_t>);
  }
  return bytes;
}

std::u32string decodeForeign(std::string_view bytes) {
  return decodeSkipping(*getForeignEncoding(), bytes);
}

std::string encodeForeign(std::u32string_view text) {
  return encodeSkipping(*getForeignEncoding(), text);
}

process::IOException errnoFailure(std::u32string location, int e) {
  return process::errnoToIOError(std::move(location), e, decodeForeign(platform::errnoMessage(e)),
                                 nullptr, std::nullopt);
}

}  // namespace tc::streams
