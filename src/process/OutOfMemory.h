// Memory exhaustion: every allocation the program makes, through operator new
// and through the multiple-precision library alike, ends the process at once
// with the report "Out of memory" and an empty line, status 251, unflushed.
#pragma once

namespace tc::process {

// Composes the report (nothing can be allocated once memory has run out) and
// installs the handler for both allocators.
// Precondition: the program name is set.
void installOutOfMemoryHandler();

// Writes the report composed at installation and ends with status 251.
[[noreturn]] void outOfMemory() noexcept;

}  // namespace tc::process
