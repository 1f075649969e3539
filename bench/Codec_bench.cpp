// Throughput of whole-buffer conversion steps: 8192-byte reads decoded into a
// 2048-code-point buffer, and 2048-code-point writes encoded, for UTF-8, a
// single-byte table (1252) and the platform codec (932).
#include <benchmark/benchmark.h>

#include "streams/codec/TextEncoding.h"

namespace {

using namespace tc::streams;

// Setup encodes repeated copies of the sample into one byte buffer; only the decoding of those
// bytes is timed.
void decodeBench(benchmark::State& state, std::uint32_t codePage, std::u32string sample) {
  const auto e = codePageEncoding(codePage);
  auto encoder = e->mkTextEncoder();
  auto decoder = e->mkTextDecoder();
  // 8192 bytes of the sample's encoding.
  auto chars = CharBuffer::make(sample.size(), BufferState::ReadBuffer);
  std::copy(sample.begin(), sample.end(), chars.data());
  auto bytes = ByteBuffer::make(8192, BufferState::WriteBuffer);
  while (!bytes.isFull()) {
    chars.bufL = 0;
    chars.bufR = sample.size();
    // A multi-byte character may not fit in the last free bytes, so isFull alone might never end
    // the loop.
    if (encoder->encode(chars, bytes) == CodingProgress::OutputUnderflow) break;
  }
  const std::size_t n = bytes.bufR;
  auto out = CharBuffer::make(2048, BufferState::WriteBuffer);
  for (auto _ : state) {
    ByteBuffer in = bytes;
    in.bufL = 0;
    in.bufR = n;
    while (!in.isEmpty()) {
      // Drops the previous round's characters to free all 2048 places: 8192 bytes of code page
      // 1252 need at least four rounds.
      out.bufR = 0;
      const std::size_t before = in.count();
      streamEncode(*decoder, in, out);
      if (in.count() == before) break;  // a cut-off character at the end
    }
    benchmark::DoNotOptimize(out.data());
  }
  // Counts n rather than 8192, since the fill may stop short.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * n));
}

void encodeBench(benchmark::State& state, std::uint32_t codePage, std::u32string sample) {
  auto encoder = codePageEncoding(codePage)->mkTextEncoder();
  auto chars = CharBuffer::make(2048, BufferState::ReadBuffer);
  // Repeats the sample cyclically; it must not be empty, as its size is the divisor.
  for (std::size_t k = 0; k < 2048; ++k) chars[k] = sample[k % sample.size()];
  // Four bytes, the longest UTF-8 form, for each of the 2048 characters, so one call has room for
  // all.
  auto out = ByteBuffer::make(8192, BufferState::WriteBuffer);
  for (auto _ : state) {
    CharBuffer in = chars;
    in.bufL = 0;
    in.bufR = 2048;
    out.bufR = 0;
    streamEncode(*encoder, in, out);
    benchmark::DoNotOptimize(out.data());
  }
  // Items are code points here, while decodeBench reports bytes.
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * 2048));
}

const std::u32string kLatin = U"Temp. in degrees F? 212 \u00E9\u00E8 ";
// Ten characters, 14 bytes in code page 932: the four Japanese ones take two bytes each.
const std::u32string kJapanese = U"\u6E29\u5EA6 212 \u3042\u3044 ";

BENCHMARK_CAPTURE(decodeBench, Utf8, 65001, kLatin);
BENCHMARK_CAPTURE(decodeBench, Cp1252, 1252, kLatin);
BENCHMARK_CAPTURE(decodeBench, Cp932, 932, kJapanese);
BENCHMARK_CAPTURE(encodeBench, Utf8, 65001, kLatin);
BENCHMARK_CAPTURE(encodeBench, Cp1252, 1252, kLatin);
BENCHMARK_CAPTURE(encodeBench, Cp932, 932, kJapanese);

}  // namespace

BENCHMARK_MAIN();
