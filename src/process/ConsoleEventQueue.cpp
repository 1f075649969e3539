// A ring of kCapacity codes.
#include "process/ConsoleEventQueue.h"

namespace tc::process {

// Adds at the tail and removes at head_, both wrapping: with head_ 14 and count_ 3, the next code
// goes to slot 17 % 16 = 1.
bool ConsoleEventQueue::push(std::uint32_t code) noexcept {
  if (count_ == kCapacity) return false;
  codes_[(head_ + count_) % kCapacity] = code;
  ++count_;
  return true;
}

std::optional<std::uint32_t> ConsoleEventQueue::pop() noexcept {
  if (count_ == 0) return std::nullopt;
  const std::uint32_t code = codes_[head_];
  head_ = (head_ + 1) % kCapacity;
  --count_;
  return code;
}

}  // namespace tc::process
