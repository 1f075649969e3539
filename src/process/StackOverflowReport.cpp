// The size shown is the main flow's stack limit, in decimal.
#include "process/StackOverflowReport.h"

#include "platform/Platform.h"
#include "process/Report.h"

namespace tc::process {

// Makes each line a report of its own, so both carry the program name and a line end; characters
// are widened singly because reportBytes takes char32_t text.
std::string stackOverflowReport() {
  std::u32string first = U"Stack space overflow: current size ";
  for (char c : std::to_string(platform::mainStackLimit())) first += static_cast<char32_t>(c);
  first += U" bytes.";
  std::u32string advice;
  for (const char* c = platform::stackLimitAdvice(); *c != '\0'; ++c) advice += static_cast<char32_t>(*c);
  return reportBytes(first) + reportBytes(advice);
}

bool installStackOverflowHandler() {
  // Never freed, so the pointer given to the platform stays valid; a later call reuses the first
  // text.
  static const std::string* const report = new std::string(stackOverflowReport());
  return platform::catchStackOverflow(report->data(), report->size());
}

}  // namespace tc::process
