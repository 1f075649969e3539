// Code-page conversion through the system's own functions: MultiByteToWideChar
// with MB_ERR_INVALID_CHARS, WideCharToMultiByte with the used-default flag
// (a character without a form in the code page is invalid, never replaced),
// IsDBCSLeadByteEx, and GetCPInfo for the longest character. A call that
// returns 0 is classified by GetLastError: 122 output too small, 1113 invalid.
#include <windows.h>

#include <memory>

#include "platform/Platform.h"
#include "platform/win32/SystemError.h"

namespace tc::platform {
namespace {

// The system clamps counts to int; the callers' buffers are far smaller.
int clampCount(std::size_t n) noexcept { return n > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(n); }

ConversionResult failedCall() noexcept {
  DWORD code = ::GetLastError();
  if (code == ERROR_INSUFFICIENT_BUFFER) return {ConversionOutcome::OutputTooSmall, 0, 0, 0};
  if (code == ERROR_NO_UNICODE_TRANSLATION) return {ConversionOutcome::Invalid, 0, 0, 0};
  return {ConversionOutcome::Failed, 0, 0, win32::errnoFromSystemError(code)};
}

class SystemConverter final : public CodePageConverter {
 public:
  SystemConverter(UINT codePage, std::uint32_t maxCharSize) noexcept
      : codePage_(codePage), maxCharSize_(maxCharSize) {}

  std::uint32_t maxCharSize() const noexcept override { return maxCharSize_; }

  ConversionResult bytesToUtf16(const std::uint8_t* bytes, std::size_t count, char16_t* units,
                                std::size_t room) override {
    if (count == 0) return {ConversionOutcome::Converted, 0, 0, 0};
    // No call with no room: that is output too small by definition.
    if (room == 0) return {ConversionOutcome::OutputTooSmall, 0, 0, 0};
    int n = ::MultiByteToWideChar(codePage_, MB_ERR_INVALID_CHARS,
                                  reinterpret_cast<const char*>(bytes), clampCount(count),
                                  reinterpret_cast<wchar_t*>(units), clampCount(room));
    if (n > 0) return {ConversionOutcome::Converted, static_cast<std::size_t>(n), 0, 0};
    return failedCall();
  }

  ConversionResult utf16ToBytes(const char16_t* units, std::size_t count, std::uint8_t* bytes,
                                std::size_t room) override {
    if (count == 0) return {ConversionOutcome::Converted, 0, 0, 0};
    if (room == 0) return {ConversionOutcome::OutputTooSmall, 0, 0, 0};
    BOOL usedDefault = FALSE;
    int n = ::WideCharToMultiByte(codePage_, 0, reinterpret_cast<const wchar_t*>(units),
                                  clampCount(count), reinterpret_cast<char*>(bytes),
                                  clampCount(room), nullptr, &usedDefault);
    if (n > 0) {
      if (usedDefault) return {ConversionOutcome::Invalid, 0, 0, 0};
      return {ConversionOutcome::Converted, static_cast<std::size_t>(n), 0, 0};
    }
    return failedCall();
  }

  bool isLeadByte(std::uint8_t b) override { return ::IsDBCSLeadByteEx(codePage_, b) != 0; }

 private:
  UINT codePage_;
  std::uint32_t maxCharSize_;
};

}  // namespace

std::unique_ptr<CodePageConverter> openCodePage(std::uint32_t codePage, int& error) {
  CPINFO info{};
  if (!::GetCPInfo(codePage, &info)) {
    error = win32::errnoFromSystemError(::GetLastError());
    return nullptr;
  }
  error = 0;
  return std::make_unique<SystemConverter>(codePage, info.MaxCharSize);
}

}  // namespace tc::platform
