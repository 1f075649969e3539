// The names of character sets as the C library knows them, and the code page
// number of each: the locale's character set gives the code page of the run,
// and a code page's name opens its iconv conversion.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tc::platform {

// The code page of a locale character set name (nl_langinfo(CODESET)), case
// ignored: UTF-8 65001, ANSI_X3.4-1968 20127, ISO-8859-n 28590 + n, CPnnnn
// nnnn, IBM437 437, KOI8-R 20866, EUC-JP 20932, SHIFT_JIS 932, GB18030 54936,
// BIG5 950, EUC-KR 51949; 65001 for any other name.
std::uint32_t codePageOfCharset(std::string_view charset) noexcept;

// The iconv name of a code page: the inverse of codePageOfCharset for the
// names above (with 932 as CP932, the code page's own table), else "CP"
// followed by the number.
std::string charsetOfCodePage(std::uint32_t codePage);

}  // namespace tc::platform
