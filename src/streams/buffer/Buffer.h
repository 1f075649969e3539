// Buffer: a window [bufL, bufR) of elements in use over storage of bufSize
// elements. Copies share the storage, so a buffer can be handed between the
// Handle's cells and its spare list without copying elements.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace tc::streams {

enum class BufferState { ReadBuffer, WriteBuffer };

template <typename T>
struct Buffer {
  std::shared_ptr<T[]> bufRaw;
  BufferState bufState = BufferState::ReadBuffer;
  std::size_t bufSize = 0;
  std::size_t bufL = 0;
  std::size_t bufR = 0;

  // New empty storage of `size` elements.
  static Buffer make(std::size_t size, BufferState state) {
    return Buffer{std::shared_ptr<T[]>(new T[size]), state, size, 0, 0};
  }

  bool isEmpty() const noexcept { return bufL == bufR; }
  bool isFull() const noexcept { return bufR == bufSize; }
  std::size_t count() const noexcept { return bufR - bufL; }
  std::size_t room() const noexcept { return bufSize - bufR; }

  T* data() const noexcept { return bufRaw.get(); }
  T& operator[](std::size_t i) const noexcept {
    assert(i < bufSize);
    return bufRaw[i];
  }

  // The same buffer with bufL = bufR = 0 when every element has been taken.
  void resetIfEmpty() noexcept {
    if (bufL == bufR) bufL = bufR = 0;
  }
};

using ByteBuffer = Buffer<std::uint8_t>;
using CharBuffer = Buffer<char32_t>;

}  // namespace tc::streams
