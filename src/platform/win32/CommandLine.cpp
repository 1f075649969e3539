// The first argument of the command line as Windows splits it
// (CommandLineToArgvW on GetCommandLineW), converted from UTF-16 to UTF-8
// (WideCharToMultiByte, code page 65001). The C runtime's argv is not used:
// it holds the arguments in the ANSI code page, which may lose characters.
#include <windows.h>
#include <shellapi.h>

#include "platform/Platform.h"

namespace tc::platform {

std::string firstCommandLineArgument(const char*) {
  int argc = 0;
  LPWSTR* argv = ::CommandLineToArgvW(::GetCommandLineW(), &argc);
  std::string name;
  if (argv != nullptr && argc > 0) {
    const int n = ::WideCharToMultiByte(CP_UTF8, 0, argv[0], -1, nullptr, 0, nullptr, nullptr);
    if (n > 1) {
      name.resize(static_cast<std::size_t>(n));
      ::WideCharToMultiByte(CP_UTF8, 0, argv[0], -1, name.data(), n, nullptr, nullptr);
      name.resize(static_cast<std::size_t>(n - 1));  // without the terminating NUL
    }
  }
  if (argv != nullptr) ::LocalFree(argv);
  return name;
}

}  // namespace tc::platform
