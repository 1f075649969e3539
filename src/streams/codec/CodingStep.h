// The end of a conversion step, shared by the codecs that walk their buffers
// with plain indices: the input is taken up to position i and the output
// written up to position j; an input taken whole comes back reset to
// bufL = bufR = 0, as every step promises.
#pragma once

#include <cstddef>

#include "streams/codec/TextEncoding.h"

namespace tc::streams {

template <typename From, typename To>
CodingProgress endStep(Buffer<From>& input, std::size_t i, Buffer<To>& output, std::size_t j,
                       CodingProgress why) noexcept {
  input.bufL = i;
  output.bufR = j;
  input.resetIfEmpty();
  return why;
}

}  // namespace tc::streams
