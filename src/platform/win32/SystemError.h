// Windows system error codes as the rest of the program sees them: the system's
// own message text for a code, and the C runtime error number that stands for
// it, so that a failed system call becomes an ordinary failure record.
#pragma once

#include <windows.h>

#include <string>

namespace tc::platform::win32 {

// The system's message text for code (FormatMessageW), trailing white space
// removed; "Error 0x" and the code in hexadecimal when the system has none.
std::u32string systemMessage(DWORD code);

// The C runtime error number for a system error code: the usual pairs (a file
// that is not found is ENOENT, a broken pipe EPIPE, ...), EINVAL for the rest.
int errnoFromSystemError(DWORD code) noexcept;

}  // namespace tc::platform::win32
