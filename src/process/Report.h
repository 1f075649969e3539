// Reports on standard error: the program name, ": ", the text in the run's
// code page (what it cannot encode is skipped) and a line end, written to
// descriptor 2 itself, not through the Handle stderr, in text mode, so that
// every line end goes out as CR LF.
#pragma once

#include <string>
#include <string_view>

namespace tc::process {

// The report's bytes before the text-mode write: name, ": ", the encoded
// text, LF. Line ends inside the text stay LF here.
std::string reportBytes(std::u32string_view text);

// Writes bytes composed by reportBytes to descriptor 2, in text mode for the
// duration, its previous mode restored afterwards. Failures are ignored.
void writeReportBytes(const std::string& bytes) noexcept;

// reportBytes then writeReportBytes. Never fails.
void writeReport(std::u32string_view text) noexcept;

}  // namespace tc::process
