// Sleeping on a word through the Linux futex: the private variants, since
// only the threads of this process share the words.
#include <climits>

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "platform/Platform.h"

namespace tc::platform {
namespace {

static_assert(sizeof(std::atomic<std::uint32_t>) == sizeof(std::uint32_t) &&
                  std::atomic<std::uint32_t>::is_always_lock_free,
              "a futex is a plain 32-bit word");

long futex(const std::atomic<std::uint32_t>& word, int op, std::uint32_t value) noexcept {
  return ::syscall(SYS_futex, reinterpret_cast<const std::uint32_t*>(&word), op, value, nullptr,
                   nullptr, 0);
}

}  // namespace

void waitOnWord(const std::atomic<std::uint32_t>& word, std::uint32_t expected) noexcept {
  // EAGAIN (the word differs) and EINTR are returns like any other.
  futex(word, FUTEX_WAIT_PRIVATE, expected);
}

void wakeWord(const std::atomic<std::uint32_t>& word, bool all) noexcept {
  futex(word, FUTEX_WAKE_PRIVATE, all ? static_cast<std::uint32_t>(INT_MAX) : 1u);
}

}  // namespace tc::platform
