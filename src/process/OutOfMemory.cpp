// operator new calls the new handler when the allocation fails (its nothrow
// forms too); GMP calls the allocation functions given to it, which here wrap
// malloc and take the same road on a null result. The process ends without
// flushing, since the flush itself would need memory and other threads run.
#include "process/OutOfMemory.h"

#include <gmp.h>

#include <cstdlib>
#include <new>
#include <string>

#include "platform/Platform.h"
#include "process/Report.h"

namespace tc::process {
namespace {

const std::string* report = nullptr;  // made once, never freed

void* gmpAllocate(std::size_t size) {
  void* p = std::malloc(size);
  if (p == nullptr) outOfMemory();
  return p;
}

void* gmpReallocate(void* old, std::size_t, std::size_t size) {
  void* p = std::realloc(old, size);
  if (p == nullptr) outOfMemory();
  return p;
}

void gmpFree(void* p, std::size_t) { std::free(p); }

}  // namespace

void installOutOfMemoryHandler() {
  report = new std::string(reportBytes(U"Out of memory\n"));
  std::set_new_handler([] { outOfMemory(); });
  mp_set_memory_functions(gmpAllocate, gmpReallocate, gmpFree);
}

void outOfMemory() noexcept {
  if (report != nullptr) {
    const int previous = platform::setTextMode(2);
    platform::writeText(2, report->data(), report->size());
    platform::restoreMode(2, previous);
  }
  platform::exitImmediately(251);
}

}  // namespace tc::process
