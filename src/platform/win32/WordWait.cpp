// Waiting on a 32-bit word with the system's address wait (WaitOnAddress and
// WakeByAddress*). The C++ library's atomic wait is not used on Windows: in
// the mingw-w64 build of GCC 12 it can miss a wake-up and sleep for ever.
#include <windows.h>

#include "platform/Platform.h"

namespace tc::platform {
namespace {

template <class T>
void waitOn(const std::atomic<T>& word, T old) noexcept {
  static_assert(sizeof(std::atomic<T>) == sizeof(T) && std::atomic<T>::is_always_lock_free);
  (void)::WaitOnAddress(const_cast<std::atomic<T>*>(&word), &old, sizeof old, INFINITE);
}

}  // namespace

void waitWord(const std::atomic<std::uint32_t>& word, std::uint32_t old) noexcept { waitOn(word, old); }
void waitWord(const std::atomic<std::int32_t>& word, std::int32_t old) noexcept { waitOn(word, old); }
void wakeOneWord(std::atomic<std::uint32_t>& word) noexcept { ::WakeByAddressSingle(&word); }
void wakeOneWord(std::atomic<std::int32_t>& word) noexcept { ::WakeByAddressSingle(&word); }
void wakeAllWord(std::atomic<std::uint32_t>& word) noexcept { ::WakeByAddressAll(&word); }
void wakeAllWord(std::atomic<std::int32_t>& word) noexcept { ::WakeByAddressAll(&word); }

}  // namespace tc::platform
