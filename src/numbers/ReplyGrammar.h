// The reply grammar: whether a reply line is exactly one number, and which.
#pragma once

#include <optional>
#include <string_view>

#include "numbers/Lexeme.h"

namespace tc::numbers {

// The accepted token of a line that matches, as a whole,
//   reply   = group, white space, end of line
//   group   = white space, then a signed number or "(" group white space ")"
//   signed  = ["-" white space] (based integer | decimal | "NaN" | "Infinity")
// where each part reads as much as it can; nothing for any other line.
// Parentheses are counted, so any depth costs constant stack.
std::optional<AcceptedToken> acceptReply(std::u32string_view line);

}  // namespace tc::numbers
