// Console control events on Windows: one handler routine registered with
// SetConsoleCtrlHandler at start-up takes Ctrl+C (0) and Ctrl+Break (1) into a
// small queue and returns handled; takeConsoleEvent hands them on, in order,
// and awaitConsoleEventArrival lets the thread that answers them wait for
// one. The close event (2) is declined, so the
// platform's default handling ends the process; logoff (5), shutdown (6) and
// other codes are taken and ignored.
#include <windows.h>

#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "platform/Platform.h"

namespace tc::platform {
namespace {

// Up to 16 pending codes; one that arrives while 16 are pending is dropped.
struct Pending {
  std::mutex lock;
  std::condition_variable ready;
  std::uint32_t codes[16];
  unsigned head = 0, count = 0;
};

Pending& pending() {
  static Pending* const p = new Pending();  // used by platform threads until the end
  return *p;
}

BOOL WINAPI onConsoleEvent(DWORD code) {
  if (code == CTRL_CLOSE_EVENT) return FALSE;
  if (code != CTRL_C_EVENT && code != CTRL_BREAK_EVENT) return TRUE;
  Pending& p = pending();
  {
    std::lock_guard guard(p.lock);
    if (p.count < 16) p.codes[(p.head + p.count++) % 16] = code;
  }
  p.ready.notify_one();
  return TRUE;
}

}  // namespace

void prepareProcessSignals() noexcept {
  pending();
  (void)::SetConsoleCtrlHandler(onConsoleEvent, TRUE);
}

void awaitConsoleEventArrival() noexcept {
  Pending& p = pending();
  std::unique_lock guard(p.lock);
  p.ready.wait(guard, [&] { return p.count > 0; });
}

std::int32_t takeConsoleEvent() noexcept {
  Pending& p = pending();
  std::lock_guard guard(p.lock);
  if (p.count == 0) return -1;
  const std::uint32_t code = p.codes[p.head];
  p.head = (p.head + 1) % 16;
  --p.count;
  return static_cast<std::int32_t>(code);
}

}  // namespace tc::platform
