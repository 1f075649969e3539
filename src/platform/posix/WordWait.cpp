// Waiting on a 32-bit word: the Linux futex, called directly (the private
// variants, since only this process's threads share the words). The C++
// library's atomic wait spins and yields the processor before it sleeps and
// keeps a table of waiters of its own, whose cache lines a wake touches too:
// more than a hand-over between two threads should cost, and its yields
// only delay the other thread when both share one processor.
#include <climits>

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "platform/Platform.h"

namespace tc::platform {
namespace {

static_assert(sizeof(std::atomic<std::uint32_t>) == 4 && sizeof(std::atomic<std::int32_t>) == 4 &&
                  std::atomic<std::uint32_t>::is_always_lock_free &&
                  std::atomic<std::int32_t>::is_always_lock_free,
              "a futex is a plain 32-bit word");

// EAGAIN (the word differs) and EINTR are returns like any other: callers
// test their condition again.
void futex(const void* word, int op, std::uint32_t value) noexcept {
  ::syscall(SYS_futex, word, op, value, nullptr, nullptr, 0);
}

}  // namespace

void waitWord(const std::atomic<std::uint32_t>& word, std::uint32_t old) noexcept {
  futex(&word, FUTEX_WAIT_PRIVATE, old);
}
void waitWord(const std::atomic<std::int32_t>& word, std::int32_t old) noexcept {
  futex(&word, FUTEX_WAIT_PRIVATE, static_cast<std::uint32_t>(old));
}
void wakeOneWord(std::atomic<std::uint32_t>& word) noexcept { futex(&word, FUTEX_WAKE_PRIVATE, 1); }
void wakeOneWord(std::atomic<std::int32_t>& word) noexcept { futex(&word, FUTEX_WAKE_PRIVATE, 1); }
void wakeAllWord(std::atomic<std::uint32_t>& word) noexcept {
  futex(&word, FUTEX_WAKE_PRIVATE, INT_MAX);
}
void wakeAllWord(std::atomic<std::int32_t>& word) noexcept {
  futex(&word, FUTEX_WAKE_PRIVATE, INT_MAX);
}

}  // namespace tc::platform
