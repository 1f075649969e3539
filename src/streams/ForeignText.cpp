// PROVISIONAL: ASCII only until the code-page codec lands; to be replaced by
// conversions through getForeignEncoding().
#include "streams/ForeignText.h"

namespace tc::streams {

std::u32string decodeForeign(std::string_view bytes) {
  std::u32string out;
  for (unsigned char b : bytes) {
    if (b < 0x80) out.push_back(b);
  }
  return out;
}

std::string encodeForeign(std::u32string_view text) {
  std::string out;
  for (char32_t c : text) {
    if (c < 0x80) out.push_back(static_cast<char>(c));
  }
  return out;
}

}  // namespace tc::streams
