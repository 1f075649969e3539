// Stack overflow of the main flow on Windows: a vectored exception handler
// takes EXCEPTION_STACK_OVERFLOW raised on the main thread, writes the report
// and ends the process with status 2. SetThreadStackGuarantee keeps enough
// stack below the guard page for the handler and its write.
#include <windows.h>

#include "platform/Platform.h"

namespace tc::platform {
namespace {

DWORD mainThread = 0;
const char* overflowReport = nullptr;
std::size_t overflowReportLen = 0;

LONG CALLBACK onException(EXCEPTION_POINTERS* info) {
  if (info->ExceptionRecord->ExceptionCode == EXCEPTION_STACK_OVERFLOW &&
      ::GetCurrentThreadId() == mainThread) {
    writeText(2, overflowReport, overflowReportLen);
    exitImmediately(2);
  }
  return EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace

// The calling (main) thread's reserved stack: the regions of the reservation
// that holds a local variable, added up from its allocation base.
std::size_t mainStackLimit() noexcept {
  constexpr std::size_t kDefault = std::size_t{8} << 20;
  MEMORY_BASIC_INFORMATION mbi{};
  if (::VirtualQuery(&mbi, &mbi, sizeof mbi) == 0) return kDefault;
  void* const base = mbi.AllocationBase;
  std::size_t size = 0;
  for (auto* p = static_cast<char*>(base);; p += mbi.RegionSize) {
    if (::VirtualQuery(p, &mbi, sizeof mbi) == 0 || mbi.AllocationBase != base) break;
    size += mbi.RegionSize;
  }
  return size != 0 ? size : kDefault;
}

bool catchStackOverflow(const char* report, std::size_t len) noexcept {
  mainThread = ::GetCurrentThreadId();
  overflowReport = report;
  overflowReportLen = len;
  ULONG guarantee = 64 * 1024;
  (void)::SetThreadStackGuarantee(&guarantee);
  return ::AddVectoredExceptionHandler(1, onException) != nullptr;
}

}  // namespace tc::platform
