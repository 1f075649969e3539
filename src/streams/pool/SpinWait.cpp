// The once-per-process decision whether spinning can pay, and each thread's
// record of its spins.
#include "streams/pool/SpinWait.h"

namespace tc::streams {

bool spinningPays() noexcept {
  static const bool several = platform::severalProcessorsAvailable();
  return several;
}

SpinHistory& spinHistory() noexcept {
  thread_local SpinHistory history;
  return history;
}

}  // namespace tc::streams
