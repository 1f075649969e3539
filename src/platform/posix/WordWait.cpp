// Waiting on a 32-bit word: the C++ library's atomic wait, a futex on Linux.
#include "platform/Platform.h"

namespace tc::platform {

void waitWord(const std::atomic<std::uint32_t>& word, std::uint32_t old) noexcept {
  word.wait(old, std::memory_order_seq_cst);
}
void waitWord(const std::atomic<std::int32_t>& word, std::int32_t old) noexcept {
  word.wait(old, std::memory_order_seq_cst);
}
void wakeOneWord(std::atomic<std::uint32_t>& word) noexcept { word.notify_one(); }
void wakeOneWord(std::atomic<std::int32_t>& word) noexcept { word.notify_one(); }
void wakeAllWord(std::atomic<std::uint32_t>& word) noexcept { word.notify_all(); }
void wakeAllWord(std::atomic<std::int32_t>& word) noexcept { word.notify_all(); }

}  // namespace tc::platform
