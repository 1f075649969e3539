// Message texts of the Windows C runtime's error numbers (strerror_s, the
// thread-safe form of strerror), as bytes of the run's code page.
#include <cstring>

#include "platform/Platform.h"

namespace tc::platform {

std::string errnoMessage(int e) {
  char buf[256];
  if (::strerror_s(buf, sizeof buf, e) != 0) return std::string();
  return std::string(buf);
}

}  // namespace tc::platform
