// The first argument of the command line: on POSIX the arguments already are
// bytes, so it is argv[0] as given.
#include "platform/Platform.h"

namespace tc::platform {

std::string firstCommandLineArgument(const char* argv0) { return argv0 != nullptr ? argv0 : ""; }

}  // namespace tc::platform
