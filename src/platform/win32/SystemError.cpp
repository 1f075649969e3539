// System message texts through FormatMessageW, decoded from UTF-16 to code
// points; and the pairing of system error codes with C runtime error numbers.
#include "platform/win32/SystemError.h"

#include <cerrno>
#include <cstdio>

namespace tc::platform::win32 {
namespace {

// Turns a Windows error code into readable text or into a C runtime error number, by two
// independent paths that share no state. For text, the system's UTF-16 message is converted to
// code points, trimmed at the end, and replaced by a hexadecimal form when nothing is left. For
// numbers, a fixed table is searched.
bool isSpace(char32_t c) noexcept {
  return c == U' ' || c == U'\t' || c == U'\r' || c == U'\n' || c == U'\v' || c == U'\f';
}

// UTF-16 units to code points; an unpaired surrogate becomes U+FFFD.
std::u32string fromUtf16(const wchar_t* w, DWORD n) {
  std::u32string out;
  out.reserve(n);
  for (DWORD i = 0; i < n; ++i) {
    char32_t u = static_cast<char16_t>(w[i]);
    // The bound on i + 1 keeps a high surrogate in the last unit from reading past n; it falls
    // through and becomes U+FFFD.
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < n) {
      char32_t v = static_cast<char16_t>(w[i + 1]);
      if (v >= 0xDC00 && v <= 0xDFFF) {
        // For example 0xD83D 0xDE00: 0x3D << 10 is 0xF400, plus 0x200 and 0x10000 gives 0x1F600.
        out.push_back(0x10000 + ((u - 0xD800) << 10) + (v - 0xDC00));
        ++i;
        continue;
      }
    }
    out.push_back(u >= 0xD800 && u <= 0xDFFF ? U'\uFFFD' : u);
  }
  return out;
}

struct Pair {
  DWORD code;
  int e;
};

// System codes whose C runtime number is not EINVAL.
constexpr Pair pairs[] = {
    {ERROR_FILE_NOT_FOUND, ENOENT},     {ERROR_PATH_NOT_FOUND, ENOENT},
    {ERROR_TOO_MANY_OPEN_FILES, EMFILE}, {ERROR_ACCESS_DENIED, EACCES},
    {ERROR_INVALID_HANDLE, EBADF},      {ERROR_NOT_ENOUGH_MEMORY, ENOMEM},
    {ERROR_OUTOFMEMORY, ENOMEM},        {ERROR_INVALID_DRIVE, ENOENT},
    {ERROR_CURRENT_DIRECTORY, EACCES},  {ERROR_NOT_SAME_DEVICE, EXDEV},
    {ERROR_NO_MORE_FILES, ENOENT},      {ERROR_WRITE_PROTECT, EACCES},
    {ERROR_LOCK_VIOLATION, EACCES},     {ERROR_SHARING_VIOLATION, EACCES},
    {ERROR_BAD_NETPATH, ENOENT},        {ERROR_NETWORK_ACCESS_DENIED, EACCES},
    {ERROR_BAD_NET_NAME, ENOENT},       {ERROR_FILE_EXISTS, EEXIST},
    {ERROR_CANNOT_MAKE, EACCES},        {ERROR_FAIL_I24, EACCES},
    {ERROR_NO_PROC_SLOTS, EAGAIN},      {ERROR_DRIVE_LOCKED, EACCES},
    {ERROR_BROKEN_PIPE, EPIPE},         {ERROR_DISK_FULL, ENOSPC},
    {ERROR_HANDLE_DISK_FULL, ENOSPC},   {ERROR_INVALID_TARGET_HANDLE, EBADF},
    {ERROR_DIR_NOT_EMPTY, ENOTEMPTY},   {ERROR_ALREADY_EXISTS, EEXIST},
    {ERROR_FILENAME_EXCED_RANGE, ENOENT}, {ERROR_NOT_ENOUGH_QUOTA, ENOMEM},
    {ERROR_NESTING_NOT_ALLOWED, EAGAIN}, {ERROR_MAX_THRDS_REACHED, EAGAIN},
};

}  // namespace

std::u32string systemMessage(DWORD code) {
  wchar_t* text = nullptr;
  // With ALLOCATE_BUFFER the system stores the address of its own buffer in text, hence the cast
  // of &text. IGNORE_INSERTS leaves placeholders such as %1 as they are, since no arguments are
  // passed.
  DWORD n = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::u32string message;
  if (n != 0 && text != nullptr) message = fromUtf16(text, n);
  // The buffer comes from the system's local heap, so LocalFree must release it, and only after
  // fromUtf16 has copied it.
  if (text != nullptr) ::LocalFree(text);
  while (!message.empty() && isSpace(message.back())) message.pop_back();
  // A message of nothing but white space is empty by now and also gets the hexadecimal form, so
  // the result is never empty.
  if (!message.empty()) return message;
  char hex[32];
  std::snprintf(hex, sizeof hex, "Error 0x%lx", static_cast<unsigned long>(code));
  return std::u32string(hex, hex + std::char_traits<char>::length(hex));
}

int errnoFromSystemError(DWORD code) noexcept {
  for (const Pair& p : pairs) {
    if (p.code == code) return p.e;
  }
  // Code 0 (ERROR_SUCCESS) has no row either, so it too gives EINVAL.
  return EINVAL;
}

}  // namespace tc::platform::win32
