// The codec of a code page (UTF-8, UTF-16 and UTF-32 in either byte order,
// the built-in single-byte tables, else the platform's conversion), the code
// page of the run and the two codecs made from it once: the standard
// streams' (ErrorOnCodingFailure) and that of texts exchanged with the C
// runtime (IgnoreCodingFailure).
#include <string>

#include "platform/Platform.h"
#include "streams/codec/PlatformCodec.h"
#include "streams/codec/SingleByteCodec.h"
#include "streams/codec/TextEncoding.h"

namespace tc::streams {

TextEncodingRef mkCodePageEncoding(CodingFailureMode mode, std::uint32_t codePage) {
  switch (codePage) {
    case 65001: return mkUTF8(mode);
    case 1200: return mkUTF16le(mode);
    case 1201: return mkUTF16be(mode);
    case 12000: return mkUTF32le(mode);
    case 12001: return mkUTF32be(mode);
    default: break;
  }
  if (const SingleByteCP* table = findSingleByteCP(codePage)) {
    const std::string digits = std::to_string(codePage);
    return mkSingleByteEncoding(U"CP" + std::u32string(digits.begin(), digits.end()), mode,
                                *table);
  }
  return mkPlatformEncoding(mode, codePage);
}

TextEncodingRef codePageEncoding(std::uint32_t codePage) {
  return mkCodePageEncoding(CodingFailureMode::ErrorOnCodingFailure, codePage);
}

// Worked out on first use; the number holds for the rest of the run, even
// if the platform's code page changes meanwhile.
std::uint32_t currentCodePage() {
  static const std::uint32_t codePage = platform::consoleCodePage();
  return codePage;
}

TextEncodingRef localeEncoding() {
  static const TextEncodingRef encoding =
      mkCodePageEncoding(CodingFailureMode::ErrorOnCodingFailure, currentCodePage());
  return encoding;
}

TextEncodingRef getLocaleEncoding() { return localeEncoding(); }

TextEncodingRef getForeignEncoding() {
  static const TextEncodingRef encoding =
      mkCodePageEncoding(CodingFailureMode::IgnoreCodingFailure, currentCodePage());
  return encoding;
}

}  // namespace tc::streams
