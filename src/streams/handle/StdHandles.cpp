// The three standard Handles, each made on first use by a thread-safe local
// static and never destroyed (nothing in this program relies on their
// finalizer, which therefore never runs at process end).
#include "streams/handle/StdHandles.h"

#include <atomic>

#include "streams/handle/MkHandle.h"

namespace tc::streams {
namespace {
std::atomic<bool> stderrIsMade{false};
}  // namespace

const HandleRef& stdinHandle() {
  static const HandleRef* h = new HandleRef(mkStdHandle(0));
  return *h;
}

const HandleRef& stdoutHandle() {
  static const HandleRef* h = new HandleRef(mkStdHandle(1));
  return *h;
}

const HandleRef& stderrHandle() {
  static const HandleRef* h = [] {
    auto* made = new HandleRef(mkStdHandle(2));
    stderrIsMade.store(true, std::memory_order_release);
    return made;
  }();
  return *h;
}

bool stderrMade() noexcept { return stderrIsMade.load(std::memory_order_acquire); }

}  // namespace tc::streams
