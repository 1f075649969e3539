// The program name of every report on standard error: the first argument of
// the command line as given, without its directory part, fixed at start-up.
#pragma once

#include <string>
#include <string_view>

namespace tc::process {

// The name without its directory part: scanning from the last byte down to
// the second for '/' or '\', everything after the first one found; the whole
// argument when there is none. The first byte is never examined, so a
// separator there stays ("\app.exe" stays "\app.exe").
std::string withoutDirectory(std::string_view argument);

// Fixes the program name from the command line's first argument.
void setProgramName(std::string_view firstArgument);

// The program name; empty until setProgramName.
const std::string& programName() noexcept;

}  // namespace tc::process
