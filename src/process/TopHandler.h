// The top-level failure handler: every failure that escapes the dialogue
// becomes an exit status, in this order of classes: StackOverflow (report,
// 2), UserInterrupt (252), a broken pipe on stdout (0), anything else
// (one report line, 1).
#pragma once

#include <exception>

namespace tc::process {

// Flushes stdout once more, ignoring failures, and reports failure: the text
// form of an IOException, the what() of a std::exception, else "unknown
// exception".
void reportError(const std::exception_ptr& failure) noexcept;

// Ends the process with the status of failure's class. Interrupts are held
// back throughout; a failure raised while classifying or reporting starts the
// handler over with that failure.
[[noreturn]] void topHandler(std::exception_ptr failure) noexcept;

}  // namespace tc::process
