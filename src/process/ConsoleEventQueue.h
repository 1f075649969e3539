// The pending console control event codes: at most 16, oldest first; a code
// that arrives while 16 are pending is dropped.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace tc::process {

class ConsoleEventQueue {
 public:
  static constexpr std::size_t kCapacity = 16;

  // Appends code; false (and nothing kept) when kCapacity codes are pending.
  bool push(std::uint32_t code) noexcept;
  // The oldest pending code, removed; empty when none is pending.
  std::optional<std::uint32_t> pop() noexcept;

 private:
  // Invariant: the pending codes are codes_[(head_ + i) % kCapacity] for
  // i in [0, count_).
  std::array<std::uint32_t, kCapacity> codes_{};
  std::size_t head_ = 0;
  std::size_t count_ = 0;
};

}  // namespace tc::process
