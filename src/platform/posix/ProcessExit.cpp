// Ending the process at once, and the raw text-mode write that the reports
// use: both must work where nothing may be allocated (a signal handler, an
// allocation failure), so they use plain system calls and a stack buffer.
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/Platform.h"

namespace tc::platform {
namespace {

// Writes all of [p, p + n) or stops at the first failure other than EINTR.
void writeAll(int fd, const char* p, std::size_t n) noexcept {
  while (n > 0) {
    const ssize_t w = ::write(fd, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return;
    }
    p += w;
    n -= static_cast<std::size_t>(w);
  }
}

}  // namespace

void writeText(int fd, const char* bytes, std::size_t len) noexcept {
  // Translate LF into CR LF chunk by chunk; a chunk of 256 input bytes needs
  // at most 512 output bytes.
  char out[512];
  std::size_t i = 0;
  while (i < len) {
    std::size_t k = 0;
    for (std::size_t end = i + 256 < len ? i + 256 : len; i < end; ++i) {
      if (bytes[i] == '\n') out[k++] = '\r';
      out[k++] = bytes[i];
    }
    writeAll(fd, out, k);
  }
}

void exitImmediately(int status) noexcept { ::_exit(status); }

void exitProcess(int status) noexcept { std::exit(status); }

}  // namespace tc::platform
