// Report composition and its write to descriptor 2.
#include "process/Report.h"

#include "platform/Platform.h"
#include "process/ProgramName.h"
#include "streams/codec/ForeignText.h"

namespace tc::process {

std::string reportBytes(std::u32string_view text) {
  std::string bytes = programName();
  bytes += ": ";
  bytes += streams::encodeForeign(text);
  bytes += '\n';
  return bytes;
}

void writeReportBytes(const std::string& bytes) noexcept {
  const int previous = platform::setTextMode(2);
  platform::writeText(2, bytes.data(), bytes.size());
  platform::restoreMode(2, previous);
}

void writeReport(std::u32string_view text) noexcept {
  try {
    writeReportBytes(reportBytes(text));
  } catch (...) {
    // Encoding skips what it cannot encode; nothing else here may stop the
    // caller, who is ending the process.
  }
}

}  // namespace tc::process
