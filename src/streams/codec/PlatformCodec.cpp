// Platform conversion steps. Each step converts its input run by run: it
// tries all the input that the output room can take and, after a failed
// call, the prefix that the platform reports as convertible (else one
// element), until a call succeeds; then it goes on with the rest. When even a
// run of one element fails, the step stops: OutputUnderflow if any run from
// this position failed for want of room, InputUnderflow for a lead byte with
// fewer than maxCharSize bytes available, else InvalidSequence.
#include "streams/codec/PlatformCodec.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "platform/Platform.h"
#include "process/failure/IOException.h"
#include "streams/codec/ForeignText.h"
#include "streams/codec/Recovery.h"
#include "streams/codec/Utf16Codec.h"

namespace tc::streams {

namespace {

// Code points converted by one platform call at most; the UTF-16 scratch
// holds twice as many units (every code point may be a surrogate pair).
constexpr std::size_t kMaxRun = 2048;

std::u32string decimal(std::uint32_t n) {
  const std::string s = std::to_string(n);
  return std::u32string(s.begin(), s.end());
}

[[noreturn]] void raisePlatformFailure(const char32_t* location, int error) {
  process::ioError(errnoFailure(location, error));
}

std::unique_ptr<platform::CodePageConverter> openConverter(std::uint32_t codePage) {
  int error = 0;
  auto converter = platform::openCodePage(codePage, error);
  if (!converter) raisePlatformFailure((U"GetCPInfo " + decimal(codePage)).c_str(), error);
  return converter;
}

bool isHighSurrogate(char16_t u) noexcept { return u >= 0xD800 && u <= 0xDBFF; }
bool isLowSurrogate(char16_t u) noexcept { return u >= 0xDC00 && u <= 0xDFFF; }

class PlatformDecoder final : public RecoveringCodec<std::uint8_t, char32_t> {
 public:
  PlatformDecoder(CodingFailureMode mode, std::uint32_t codePage)
      : RecoveringCodec(mode), converter_(openConverter(codePage)),
        maxCharSize_(std::max<std::uint32_t>(1, converter_->maxCharSize())) {}

  CodingProgress encode(ByteBuffer& input, CharBuffer& output) override {
    const CodingProgress why = steps(input, output);
    input.resetIfEmpty();
    return why;
  }

 private:
  CodingProgress steps(ByteBuffer& input, CharBuffer& output) {
    for (;;) {
      if (output.isFull()) return CodingProgress::OutputUnderflow;
      if (input.isEmpty()) return CodingProgress::InputUnderflow;
      const std::size_t avail = input.count();
      const std::size_t room = std::min(output.room(), kMaxRun);
      // 1. The first run: every byte that `room` code points can come from.
      //    The units are first limited to `room`, which fits any result of
      //    BMP characters; a first character that needs more gets 2 * room once.
      std::size_t run = std::min(avail, room * maxCharSize_);
      std::size_t unitRoom = room;
      bool widened = false, roomFailed = false;
      for (;;) {
        const platform::ConversionResult r = converter_->bytesToUtf16(
            input.data() + input.bufL, run, units_.data(), unitRoom);
        if (r.outcome == platform::ConversionOutcome::Converted) {
          // 2. Take the run if its code points fit; else run it again with
          //    the units of the first `room` code points as the room, so that
          //    the platform reports the bytes behind them.
          std::size_t cps = 0, u = 0;
          while (u < r.produced && cps < room) {
            u += isHighSurrogate(units_[u]) && u + 1 < r.produced &&
                         isLowSurrogate(units_[u + 1])
                     ? 2
                     : 1;
            ++cps;
          }
          if (u < r.produced) {
            unitRoom = u;
            roomFailed = true;
            continue;
          }
          char32_t* o = output.data() + output.bufR;
          for (std::size_t k = 0; k < r.produced; ++k) {
            const char16_t unit = units_[k];
            if (isHighSurrogate(unit) && k + 1 < r.produced && isLowSurrogate(units_[k + 1])) {
              *o++ = combineSurrogates(unit, units_[++k]);
            } else {
              *o++ = unit;
            }
          }
          output.bufR += cps;
          input.bufL += run;
          break;
        }
        if (r.outcome == platform::ConversionOutcome::Failed) {
          raisePlatformFailure(U"MultiByteToWideChar", r.error);
        }
        if (r.outcome == platform::ConversionOutcome::OutputTooSmall) {
          roomFailed = true;
          if (r.convertible == 0 && !widened) {
            widened = true;
            unitRoom = 2 * room;
            continue;
          }
        }
        // 3. A run of one byte that fails ends the step.
        if (run == 1) {
          if (roomFailed) return CodingProgress::OutputUnderflow;
          if (converter_->isLeadByte(input[input.bufL]) && avail < maxCharSize_) {
            return CodingProgress::InputUnderflow;
          }
          return CodingProgress::InvalidSequence;
        }
        run = r.convertible > 0 && r.convertible < run ? r.convertible : 1;
      }
    }
  }

  std::unique_ptr<platform::CodePageConverter> converter_;
  std::size_t maxCharSize_;
  std::array<char16_t, 2 * kMaxRun> units_{};
};

class PlatformEncoder final : public RecoveringCodec<char32_t, std::uint8_t> {
 public:
  PlatformEncoder(CodingFailureMode mode, std::uint32_t codePage)
      : RecoveringCodec(mode), converter_(openConverter(codePage)) {}

  CodingProgress encode(CharBuffer& input, ByteBuffer& output) override {
    const CodingProgress why = steps(input, output);
    input.resetIfEmpty();
    return why;
  }

 private:
  CodingProgress steps(CharBuffer& input, ByteBuffer& output) {
    for (;;) {
      if (output.isFull()) return CodingProgress::OutputUnderflow;
      if (input.isEmpty()) return CodingProgress::InputUnderflow;
      // 1. The first run: every code point gives at least one byte.
      std::size_t run = std::min({input.count(), output.room(), kMaxRun});
      bool roomFailed = false;
      for (;;) {
        // 2. The run as UTF-16; a code point that UTF-16 cannot carry ends it.
        const char32_t* p = input.data() + input.bufL;
        std::size_t k = 0, n = 0;
        for (; k < run && isScalarValue(p[k]); ++k) {
          if (p[k] < 0x10000) {
            units_[n++] = static_cast<char16_t>(p[k]);
          } else {
            units_[n++] = static_cast<char16_t>(0xD800 + ((p[k] - 0x10000) >> 10));
            units_[n++] = static_cast<char16_t>(0xDC00 + ((p[k] - 0x10000) & 0x3FF));
          }
        }
        if (k == 0) return CodingProgress::InvalidSequence;  // only ever for the first run
        run = k;
        const platform::ConversionResult r = converter_->utf16ToBytes(
            units_.data(), n, output.data() + output.bufR, output.room());
        if (r.outcome == platform::ConversionOutcome::Converted) {
          input.bufL += run;
          output.bufR += r.produced;
          break;
        }
        if (r.outcome == platform::ConversionOutcome::Failed) {
          raisePlatformFailure(U"WideCharToMultiByte", r.error);
        }
        if (r.outcome == platform::ConversionOutcome::OutputTooSmall) roomFailed = true;
        // 3. A run of one code point that fails ends the step.
        if (run == 1) {
          return roomFailed ? CodingProgress::OutputUnderflow : CodingProgress::InvalidSequence;
        }
        run = r.convertible < n ? std::max<std::size_t>(1, codePointsIn(p, r.convertible)) : 1;
      }
    }
  }

  // The number of code points from p whose UTF-16 units are the first `units`.
  static std::size_t codePointsIn(const char32_t* p, std::size_t units) noexcept {
    std::size_t k = 0, n = 0;
    while (n < units) n += p[k++] < 0x10000 ? 1 : 2;
    return n == units ? k : k - 1;
  }

  std::unique_ptr<platform::CodePageConverter> converter_;
  std::array<char16_t, 2 * kMaxRun> units_{};
};

}  // namespace

TextEncodingRef mkPlatformEncoding(CodingFailureMode mode, std::uint32_t codePage) {
  return std::make_shared<const TextEncoding>(TextEncoding{
      U"CP" + decimal(codePage),
      [mode, codePage] { return std::make_unique<PlatformDecoder>(mode, codePage); },
      [mode, codePage] { return std::make_unique<PlatformEncoder>(mode, codePage); }});
}

}  // namespace tc::streams
