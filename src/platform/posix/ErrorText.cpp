// Message texts of C library error numbers.
#include <cstring>

#include "platform/Platform.h"

namespace tc::platform {

std::string errnoMessage(int e) {
  char buf[256];
  // GNU strerror_r returns a pointer to the text, which may or may not be buf.
  const char* text = ::strerror_r(e, buf, sizeof buf);
  return text ? std::string(text) : std::string();
}

}  // namespace tc::platform
