// The system's code-page conversion as the platform codec sees it, with code
// page 932 (Shift JIS): whole conversions, output too small, invalid input,
// a character without a form (used-default), lead bytes, unknown code pages.
#include <windows.h>

#include <memory>
#include <string>

#include "platform/Platform.h"
#include "support/Check.h"

namespace {

using tc::check::expect;
using tc::platform::ConversionOutcome;
namespace platform = tc::platform;

// Opens code page 932 through the platform layer and runs tables of conversions in both
// directions, comparing the outcome and, for whole conversions, the exact output. Each table check
// opens its own converter and returns early when that fails, since open932 has already recorded
// the failure. The error variable starts at -1 here, so the expectation holds only if openCodePage
// stores 0 on success.
std::unique_ptr<platform::CodePageConverter> open932() {
  int error = -1;
  auto c = platform::openCodePage(932, error);
  expect(c != nullptr && error == 0, "code page 932 not opened, error " + std::to_string(error));
  return c;
}

}  // namespace

TC_CHECK(ShiftJisDecoding) {
  auto c = open932();
  if (!c) return;
  expect(c->maxCharSize() == 2, "maxCharSize " + std::to_string(c->maxCharSize()));
  // Shared by all rows and not cleared between them; a row's room must stay at or below 8, the
  // size of this array.
  char16_t units[8];
  // In the first row the literal is split before "b" because b is a hexadecimal digit and would
  // otherwise be read as part of the \x40 escape.
  struct Row {
    const char* name;
    std::string bytes;
    std::size_t room;
    ConversionOutcome outcome;
    std::u16string units;
  } rows[] = {
      {"ASCII and an ideographic space", "a\x81\x40" "b", 8, ConversionOutcome::Converted, u"a\u3000b"},
      {"half-width katakana", "\xb1", 8, ConversionOutcome::Converted, u"\uff71"},
      {"room for one unit of two", "ab", 1, ConversionOutcome::OutputTooSmall, u""},
      {"no room at all", "a", 0, ConversionOutcome::OutputTooSmall, u""},
      {"lead byte alone", "\x81", 8, ConversionOutcome::Invalid, u""},
      {"lead byte with an invalid trail byte", "\x81\x20", 8, ConversionOutcome::Invalid, u""},
  };
  for (const Row& r : rows) {
    platform::ConversionResult got =
        c->bytesToUtf16(reinterpret_cast<const std::uint8_t*>(r.bytes.data()), r.bytes.size(),
                        units, r.room);
    expect(got.outcome == r.outcome, std::string(r.name) + ": outcome " +
                                         std::to_string(static_cast<int>(got.outcome)));
    // Output is compared only after a whole conversion, and only up to produced, because the array
    // may still hold units from an earlier row.
    if (r.outcome == ConversionOutcome::Converted)
      expect(std::u16string(units, got.produced) == r.units, std::string(r.name) + ": units");
  }
  // 0x81 starts a two-byte character, 0x41 is ASCII, and 0xb1 is a complete half-width katakana
  // although it lies above 0x7F.
  expect(c->isLeadByte(0x81) && !c->isLeadByte(0x41) && !c->isLeadByte(0xb1), "lead bytes");
}

TC_CHECK(ShiftJisEncoding) {
  auto c = open932();
  if (!c) return;
  std::uint8_t bytes[8];
  // U+3000 takes the two bytes 81 40, so a room of 1 must give OutputTooSmall; U+0100 must be
  // reported as Invalid, not passed off as converted with a substitute character.
  struct Row {
    const char* name;
    std::u16string units;
    std::size_t room;
    ConversionOutcome outcome;
    std::string bytes;
  } rows[] = {
      {"ideographic space", u"a\u3000", 8, ConversionOutcome::Converted, "a\x81\x40"},
      {"no form in 932: used-default", u"\u0100", 8, ConversionOutcome::Invalid, ""},
      {"room for half a character", u"\u3000", 1, ConversionOutcome::OutputTooSmall, ""},
  };
  for (const Row& r : rows) {
    platform::ConversionResult got = c->utf16ToBytes(r.units.data(), r.units.size(), bytes, r.room);
    expect(got.outcome == r.outcome, std::string(r.name) + ": outcome " +
                                         std::to_string(static_cast<int>(got.outcome)));
    if (r.outcome == ConversionOutcome::Converted)
      expect(std::string(reinterpret_cast<char*>(bytes), got.produced) == r.bytes,
             std::string(r.name) + ": bytes");
  }
}

// A code page the system does not know fails when it is opened.
TC_CHECK(UnknownCodePage) {
  // Starts at 0, the success value, so the check passes only if the failed open stores a nonzero
  // error.
  int error = 0;
  auto c = platform::openCodePage(12345, error);
  expect(c == nullptr && error != 0, "code page 12345 opened");
}
