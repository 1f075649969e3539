// The program name, kept as bytes: on this platform the command line's
// arguments already are bytes, so no conversion precedes the cut.
#include "process/ProgramName.h"

namespace tc::process {
namespace {

std::string& name() noexcept {
  static std::string* const value = new std::string();  // outlives exit-time code
  return *value;
}

}  // namespace

std::string withoutDirectory(std::string_view argument) {
  for (std::size_t i = argument.size(); i > 1; --i) {
    const char c = argument[i - 1];
    if (c == '/' || c == '\\') return std::string(argument.substr(i));
  }
  return std::string(argument);
}

void setProgramName(std::string_view firstArgument) { name() = withoutDirectory(firstArgument); }

const std::string& programName() noexcept { return name(); }

}  // namespace tc::process
