// What a fuzz target does when a property fails: it names the property and
// the case on standard error and aborts, so that libFuzzer keeps the input
// as a crash file.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace tc::fuzz {

[[noreturn]] inline void fail(const char* property, const std::string& detail) {
  std::fprintf(stderr, "\nproperty failed: %s\n%s\n", property, detail.c_str());
  std::abort();
}

// Code points in a readable form: printable ASCII as itself, anything else
// as U+XXXX.
inline std::string showCodePoints(std::u32string_view s) {
  std::string out;
  for (char32_t c : s) {
    if (c >= 0x20 && c < 0x7F && c != U'\\') {
      out.push_back(static_cast<char>(c));
    } else {
      char buf[16];
      std::snprintf(buf, sizeof buf, "\\u{%X}", static_cast<unsigned>(c));
      out += buf;
    }
  }
  return out;
}

}  // namespace tc::fuzz
