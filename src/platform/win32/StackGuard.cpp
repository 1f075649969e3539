// Stack overflow of the main flow on Windows: a vectored exception handler
// takes EXCEPTION_STACK_OVERFLOW raised on the main thread and wakes a
// reporter thread, started beforehand with a stack of its own, which writes
// the report and ends the process with status 2. The overflowed thread has
// only the little stack that SetThreadStackGuarantee keeps (wine keeps less),
// too little for the runtime's text-mode write, so it only sets an event.
#include <windows.h>

#include "platform/Platform.h"

namespace tc::platform {
namespace {

DWORD mainThread = 0;
HANDLE overflowed = nullptr;  // set by the handler, awaited by the reporter
const char* overflowReport = nullptr;
std::size_t overflowReportLen = 0;

DWORD WINAPI reportOverflow(void*) {
  if (::WaitForSingleObject(overflowed, INFINITE) == WAIT_OBJECT_0) {
    writeText(2, overflowReport, overflowReportLen);
    exitImmediately(2);
  }
  return 0;
}

LONG CALLBACK onException(EXCEPTION_POINTERS* info) {
  if (info->ExceptionRecord->ExceptionCode == EXCEPTION_STACK_OVERFLOW &&
      ::GetCurrentThreadId() == mainThread) {
    ::SetEvent(overflowed);
    for (;;) ::Sleep(INFINITE);  // the reporter ends the process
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

const char* stackLimitAdvice() noexcept {
  return "The stack size is fixed in the executable's header; a tool that edits it (such as "
         "editbin /STACK) can raise it.";
}

bool catchStackOverflow(const char* report, std::size_t len) noexcept {
  mainThread = ::GetCurrentThreadId();
  overflowReport = report;
  overflowReportLen = len;
  ULONG guarantee = 64 * 1024;
  (void)::SetThreadStackGuarantee(&guarantee);
  overflowed = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (overflowed == nullptr) return false;
  HANDLE reporter = ::CreateThread(nullptr, 256 * 1024, reportOverflow, nullptr,
                                   STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
  if (reporter == nullptr) return false;
  ::CloseHandle(reporter);
  return ::AddVectoredExceptionHandler(1, onException) != nullptr;
}

}  // namespace tc::platform
