// Buffering modes of a Handle. Two modes are equal when they are the same
// alternative and, for BlockBuffering, both sizes are absent or both present
// and equal.
#pragma once

#include <cstdint>
#include <optional>

namespace tc::streams {

struct BufferMode {
  enum class Kind { NoBuffering, LineBuffering, BlockBuffering };
  Kind kind = Kind::NoBuffering;
  std::optional<std::int64_t> size;  // BlockBuffering only

  static BufferMode noBuffering() { return {Kind::NoBuffering, std::nullopt}; }
  static BufferMode lineBuffering() { return {Kind::LineBuffering, std::nullopt}; }
  static BufferMode blockBuffering(std::optional<std::int64_t> size = std::nullopt) {
    return {Kind::BlockBuffering, size};
  }

  friend bool operator==(const BufferMode&, const BufferMode&) = default;
};

}  // namespace tc::streams
