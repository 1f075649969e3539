// Test helpers for codecs: one conversion step over buffers made from a
// string, with a chosen output room, reporting why it stopped, what it wrote
// and how much input it left; and whole-text conversions through streamEncode.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include "streams/codec/TextEncoding.h"

namespace tc::streams::testing {

using Bytes = std::vector<std::uint8_t>;

// Short names for the stop reasons in tables of steps.
constexpr auto IU = CodingProgress::InputUnderflow;
constexpr auto OU = CodingProgress::OutputUnderflow;
constexpr auto IS = CodingProgress::InvalidSequence;

// Code points by number, also those no string literal may hold (surrogates).
inline std::u32string cps(std::initializer_list<std::uint32_t> values) {
  std::u32string s;
  for (std::uint32_t v : values) s.push_back(static_cast<char32_t>(v));
  return s;
}

template <typename Out>
struct StepResult {
  CodingProgress why;
  Out out;
  std::size_t left;  // input elements not taken
  bool reset;        // input came back as bufL = bufR = 0
};

template <typename From, typename To, typename In, typename Out = std::basic_string<To>>
StepResult<Out> runStep(BufferCodec<From, To>& codec, const In& in, std::size_t room) {
  // Put the input at an offset, so that a step that ignores bufL shows.
  constexpr std::size_t offset = 3;
  auto input = Buffer<From>::make(in.size() + offset, BufferState::ReadBuffer);
  for (std::size_t k = 0; k < in.size(); ++k) input[offset + k] = static_cast<From>(in[k]);
  input.bufL = offset;
  input.bufR = offset + in.size();
  auto output = Buffer<To>::make(room + offset, BufferState::WriteBuffer);
  output.bufL = output.bufR = offset;
  const CodingProgress why = codec.encode(input, output);
  Out out;
  for (std::size_t k = offset; k < output.bufR; ++k) out.push_back(output[k]);
  return {why, out, input.bufR - input.bufL, input.bufL == 0 && input.bufR == 0};
}

inline StepResult<std::u32string> decodeStep(const TextEncoding& e, const Bytes& in,
                                              std::size_t room = 64) {
  auto decoder = e.mkTextDecoder();
  return runStep(*decoder, in, room);
}

inline StepResult<Bytes> encodeStep(const TextEncoding& e, const std::u32string& in,
                                    std::size_t room = 64) {
  auto encoder = e.mkTextEncoder();
  return runStep<char32_t, std::uint8_t, std::u32string, Bytes>(*encoder, in, room);
}

// Everything through streamEncode, the output drained whenever it stops; stops
// when a run takes nothing (input left only begins a sequence).
template <typename From, typename To, typename In, typename Out>
void driveAll(BufferCodec<From, To>& codec, const In& in, Out& out, std::size_t room) {
  auto input = Buffer<From>::make(in.size() + 1, BufferState::ReadBuffer);
  for (std::size_t k = 0; k < in.size(); ++k) input[k] = static_cast<From>(in[k]);
  input.bufR = in.size();
  auto output = Buffer<To>::make(room, BufferState::WriteBuffer);
  for (;;) {
    const std::size_t left = input.count();
    streamEncode(codec, input, output);
    for (std::size_t k = output.bufL; k < output.bufR; ++k) out.push_back(output[k]);
    const bool drained = output.bufR > 0;
    output.bufL = output.bufR = 0;
    if (input.isEmpty() || (!drained && input.count() == left)) return;
  }
}

inline std::u32string decodeAll(const TextEncoding& e, const Bytes& in, std::size_t room = 16) {
  auto decoder = e.mkTextDecoder();
  std::u32string out;
  driveAll(*decoder, in, out, room);
  return out;
}

inline Bytes encodeAll(const TextEncoding& e, const std::u32string& in, std::size_t room = 16) {
  auto encoder = e.mkTextEncoder();
  Bytes out;
  driveAll(*encoder, in, out, room);
  return out;
}

}  // namespace tc::streams::testing

namespace tc::streams {

inline void PrintTo(CodingProgress p, std::ostream* os) {
  switch (p) {
    case CodingProgress::InputUnderflow: *os << "InputUnderflow"; return;
    case CodingProgress::OutputUnderflow: *os << "OutputUnderflow"; return;
    case CodingProgress::InvalidSequence: *os << "InvalidSequence"; return;
  }
}

}  // namespace tc::streams
