// The once-per-process decision whether spinning pays.
#include "streams/pool/SpinWait.h"

namespace tc::streams {

bool spinningPays() noexcept {
  static const bool several = platform::severalProcessorsAvailable();
  return several;
}

}  // namespace tc::streams
