// The names of character sets as the C library knows them, and the code page
// number of each: the locale's character set gives the code page of the run,
// and a code page's name opens its iconv conversion. A character set that no
// code page decodes as it does is converted by iconv under its own name, for
// which it gets a number of its own outside the range of code pages.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tc::platform {

// The code page that decodes every byte sequence of the character set
// `charset` (a name as nl_langinfo(CODESET) gives it, case ignored) to the
// same characters as the C library does, or 0 when none does. Of several
// such code pages it is the one that decodes the fewest other sequences.
// The built-in tables of the single-byte code pages count for theirs, and
// the C library's conversion under the code page's own name for the others:
//  - CPnnn nnn (but CP875 and CP1026, whose C library tables differ from the
//    code pages' in two bytes each), ISO-8859-n 28590 + n, UTF-8 65001;
//  - the same as the code page: ANSI_X3.4-1968, IBM891, IBM903 20127;
//    IBMnnn for 037, 437, 500, 850, 852, 855, 857, 858, 860 to 866, 869, 870,
//    874 and 1047; KOI8-R 20866, KOI8-U 21866, EUC-JP 20932, EUC-KR 51949,
//    BIG5 950, GBK 936, GB18030 54936, WINDOWS-31J 932, JOHAB 1361,
//    HP-THAI8 28601;
//  - a part of the code page (the code page decodes more): TIS-620 874,
//    IBM1004 1252, EBCDIC-US 37, IBM038 500, EBCDIC-AT-DE 1141, EBCDIC-IT
//    1144, GOST_19768-74 28595, KOI-8 20866, INIS 20127, KSC5636 1361.
// None decodes as GB2312 (EUC-CN), SHIFT_JIS, IBM875, IBM1026, BIG5-HKSCS,
// EUC-TW, KOI8-T, GEORGIAN-PS, ARMSCII-8, TCVN5712-1 and others do.
std::uint32_t codePageOfCharset(std::string_view charset) noexcept;

// The first number that stands for a character set without a code page:
// above every code page number, so that the codec of the run converts it
// through iconv.
inline constexpr std::uint32_t kFirstOwnCharsetNumber = 0x10000;

// The code page of `charset`, or, when it has none, the number from
// kFirstOwnCharsetNumber up that stands for that name (case ignored) for the
// rest of the run. Thread-safe.
std::uint32_t codePageStandingFor(std::string_view charset);

// The iconv name of a code page: the inverse of codePageOfCharset for the
// code pages whose number its name does not spell (932 is CP932, the code
// page's own table, not SHIFT_JIS), the character set's own name for a number
// that codePageStandingFor gave, else "CP" followed by the number.
std::string charsetOfCodePage(std::uint32_t codePage);

// True when iconv converts between `charset` and UTF-16 both ways.
bool iconvConverts(const std::string& charset);

}  // namespace tc::platform
