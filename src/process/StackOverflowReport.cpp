// The size shown is the main flow's stack limit, in decimal.
#include "process/StackOverflowReport.h"

#include "platform/Platform.h"
#include "process/Report.h"

namespace tc::process {

std::string stackOverflowReport() {
  std::u32string first = U"Stack space overflow: current size ";
  for (char c : std::to_string(platform::mainStackLimit())) first += static_cast<char32_t>(c);
  first += U" bytes.";
  return reportBytes(first) +
         reportBytes(U"Use `ulimit -s <kilobytes>' in the shell that starts the program to "
                     U"raise the stack limit.");
}

bool installStackOverflowHandler() {
  static const std::string* const report = new std::string(stackOverflowReport());
  return platform::catchStackOverflow(report->data(), report->size());
}

}  // namespace tc::process
