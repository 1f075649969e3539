// The code page of the run on POSIX: the character set of the user's locale
// (LC_CTYPE set from the environment once, nothing else of the locale
// touched) mapped to a code page number; and the mapping between character
// set names and code page numbers both ways.
#include <clocale>
#include <langinfo.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <mutex>

#include "platform/Platform.h"
#include "platform/posix/Charsets.h"

namespace tc::platform {

namespace {

struct NamedCodePage {
  std::string_view name;
  std::uint32_t codePage;
};

// Names whose code page number is not spelt in the name.
constexpr NamedCodePage kNamed[] = {
    {"UTF-8", 65001},   {"ANSI_X3.4-1968", 20127}, {"IBM437", 437},  {"KOI8-R", 20866},
    {"EUC-JP", 20932},  {"SHIFT_JIS", 932},        {"GB18030", 54936}, {"BIG5", 950},
    {"EUC-KR", 51949},
};

bool equalsIgnoringCase(std::string_view a, std::string_view b) noexcept {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) ==
                  std::toupper(static_cast<unsigned char>(y));
         });
}

// The decimal number that is all of `digits`, if it is one (no sign, at most
// 9 digits, so it fits).
bool parseNumber(std::string_view digits, std::uint32_t& n) noexcept {
  if (digits.empty() || digits.size() > 9) return false;
  if (!std::all_of(digits.begin(), digits.end(),
                   [](char c) { return c >= '0' && c <= '9'; })) {
    return false;
  }
  std::from_chars(digits.data(), digits.data() + digits.size(), n);
  return true;
}

std::string decimal(std::uint32_t n) { return std::to_string(n); }

}  // namespace

std::uint32_t codePageOfCharset(std::string_view charset) noexcept {
  for (const NamedCodePage& entry : kNamed) {
    if (equalsIgnoringCase(charset, entry.name)) return entry.codePage;
  }
  std::uint32_t n = 0;
  constexpr std::string_view iso = "ISO-8859-";
  if (charset.size() > iso.size() && equalsIgnoringCase(charset.substr(0, iso.size()), iso) &&
      parseNumber(charset.substr(iso.size()), n) && n >= 1 && n <= 16) {
    return 28590 + n;
  }
  if (charset.size() > 2 && equalsIgnoringCase(charset.substr(0, 2), "CP") &&
      parseNumber(charset.substr(2), n) && n > 0) {
    return n;
  }
  return 65001;
}

std::string charsetOfCodePage(std::uint32_t codePage) {
  if (codePage == 932) return "CP932";  // Windows' Shift_JIS, not the JIS one
  for (const NamedCodePage& entry : kNamed) {
    if (entry.codePage == codePage) return std::string(entry.name);
  }
  if (codePage >= 28591 && codePage <= 28606) return "ISO-8859-" + decimal(codePage - 28590);
  std::string digits = decimal(codePage);
  if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');  // CP037
  return "CP" + digits;
}

std::uint32_t consoleCodePage() {
  static std::once_flag once;
  static std::uint32_t codePage = 65001;
  std::call_once(once, [] {
    std::setlocale(LC_CTYPE, "");
    const char* charset = nl_langinfo(CODESET);
    codePage = codePageOfCharset(charset ? charset : "");
  });
  return codePage;
}

}  // namespace tc::platform
