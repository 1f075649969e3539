// The code page of the run on POSIX: the character set of the user's locale
// (LC_CTYPE set from the environment once, nothing else of the locale
// touched) mapped to a code page number, or to a number of its own when no
// code page decodes it as the C library does; and the mapping between
// character set names and code page numbers both ways. Which character sets
// a code page covers was found by decoding every byte sequence of each
// character set of the C library with iconv and comparing the characters
// with those of the code page (Charsets.h lists the outcome).
#include <clocale>
#include <langinfo.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <mutex>
#include <vector>

#include "platform/Platform.h"
#include "platform/posix/Charsets.h"

namespace tc::platform {

namespace {

struct NamedCodePage {
  std::string_view name;
  std::uint32_t codePage;
};

// Names whose code page number is not spelt in the name (CPnnn and
// ISO-8859-n are read from the name).
constexpr NamedCodePage kNamed[] = {
    // The same characters as the code page.
    {"UTF-8", 65001},
    {"ANSI_X3.4-1968", 20127},
    {"IBM891", 20127},
    {"IBM903", 20127},
    {"IBM037", 37},
    {"IBM437", 437},
    {"IBM500", 500},
    {"IBM850", 850},
    {"IBM852", 852},
    {"IBM855", 855},
    {"IBM857", 857},
    {"IBM858", 858},
    {"IBM860", 860},
    {"IBM861", 861},
    {"IBM862", 862},
    {"IBM863", 863},
    {"IBM864", 864},
    {"IBM865", 865},
    {"IBM866", 866},
    {"IBM869", 869},
    {"IBM870", 870},
    {"IBM874", 874},
    {"IBM1047", 1047},
    {"KOI8-R", 20866},
    {"KOI8-U", 21866},
    {"EUC-JP", 20932},
    {"EUC-KR", 51949},
    {"BIG5", 950},
    {"GBK", 936},
    {"GB18030", 54936},
    {"WINDOWS-31J", 932},
    {"JOHAB", 1361},
    {"HP-THAI8", 28601},
    // A part of the code page: every sequence of the character set decodes
    // the same, and the code page decodes more.
    {"TIS-620", 874},
    {"IBM1004", 1252},
    {"EBCDIC-US", 37},
    {"IBM038", 500},
    {"EBCDIC-AT-DE", 1141},
    {"EBCDIC-IT", 1144},
    {"GOST_19768-74", 28595},
    {"KOI-8", 20866},
    {"INIS", 20127},
    {"KSC5636", 1361},
};

// CPnnn names that the C library decodes otherwise than code page nnn does:
// CP875 (0x74 and 0xDD) and CP1026 (0x9D and 0xBC).
constexpr std::string_view kDiffering[] = {"CP875", "CP1026"};

// The iconv names of the code pages whose number the name does not spell.
constexpr NamedCodePage kIconvNames[] = {
    {"UTF-8", 65001},   {"ANSI_X3.4-1968", 20127}, {"IBM437", 437},    {"KOI8-R", 20866},
    {"KOI8-U", 21866},  {"EUC-JP", 20932},         {"CP932", 932},     {"GB18030", 54936},
    {"BIG5", 950},      {"EUC-KR", 51949},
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

// The character sets without a code page that have been given a number:
// the one at index i stands as kFirstOwnCharsetNumber + i.
struct OwnCharsets {
  std::mutex lock;
  std::vector<std::string> names;  // guarded by lock
};

OwnCharsets& ownCharsets() {
  static OwnCharsets* const own = new OwnCharsets();  // used until the process ends
  return *own;
}

}  // namespace

std::uint32_t codePageOfCharset(std::string_view charset) noexcept {
  for (const NamedCodePage& entry : kNamed) {
    if (equalsIgnoringCase(charset, entry.name)) return entry.codePage;
  }
  for (std::string_view differing : kDiffering) {
    if (equalsIgnoringCase(charset, differing)) return 0;
  }
  std::uint32_t n = 0;
  constexpr std::string_view iso = "ISO-8859-";
  if (charset.size() > iso.size() && equalsIgnoringCase(charset.substr(0, iso.size()), iso) &&
      parseNumber(charset.substr(iso.size()), n) && n >= 1 && n <= 16) {
    return 28590 + n;
  }
  if (charset.size() > 2 && equalsIgnoringCase(charset.substr(0, 2), "CP") &&
      parseNumber(charset.substr(2), n) && n > 0 && n < kFirstOwnCharsetNumber) {
    return n;
  }
  return 0;
}

std::uint32_t codePageStandingFor(std::string_view charset) {
  if (const std::uint32_t codePage = codePageOfCharset(charset); codePage != 0) return codePage;
  OwnCharsets& own = ownCharsets();
  const std::lock_guard<std::mutex> guard(own.lock);
  std::size_t i = 0;
  while (i < own.names.size() && !equalsIgnoringCase(own.names[i], charset)) ++i;
  if (i == own.names.size()) own.names.emplace_back(charset);
  return kFirstOwnCharsetNumber + static_cast<std::uint32_t>(i);
}

std::string charsetOfCodePage(std::uint32_t codePage) {
  if (codePage >= kFirstOwnCharsetNumber) {
    OwnCharsets& own = ownCharsets();
    const std::lock_guard<std::mutex> guard(own.lock);
    const std::size_t i = codePage - kFirstOwnCharsetNumber;
    if (i < own.names.size()) return own.names[i];
  }
  for (const NamedCodePage& entry : kIconvNames) {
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
    const std::string name = charset ? charset : "";
    codePage = codePageOfCharset(name);
    // A character set without a code page is converted under its own name;
    // one that iconv cannot convert either counts as UTF-8.
    if (codePage == 0) codePage = iconvConverts(name) ? codePageStandingFor(name) : 65001;
  });
  return codePage;
}

}  // namespace tc::platform
