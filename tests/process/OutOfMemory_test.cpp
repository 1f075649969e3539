// Memory exhaustion through either allocator: the report "Out of memory" and
// an empty line, then status 251 at once.
#include <gtest/gtest.h>

#include <gmp.h>
#include <sys/resource.h>

#include <new>

#include "process/OutOfMemory.h"
#include "process/ProgramName.h"
#include "process/support/Child.h"

namespace tc::process {
namespace {

// Keeps an allocation from being elided.
char* volatile kept = nullptr;

TEST(OutOfMemory, ReportAndStatus251) {
#ifdef TEMPCONV_SANITIZED
  GTEST_SKIP() << "the address sanitizer's allocator reports failed allocations itself";
#endif
  const struct {
    const char* name;
    void (*allocate)();
  } cases[] = {
      {"operator new", [] { kept = new char[std::size_t{1} << 33]; }},
      {"operator new, nothrow form", [] { kept = new (std::nothrow) char[std::size_t{1} << 33]; }},
      {"multiple-precision integer",
       [] {
         mpz_t z;
         mpz_init(z);
         mpz_realloc2(z, mp_bitcnt_t{1} << 35);  // 4 GiB of limbs
       }},
  };
  for (const auto& c : cases) {
    const testing::ChildResult r = testing::runInChild([&] {
      setProgramName("tempconv");
      installOutOfMemoryHandler();
      const rlimit rl{rlim_t{1} << 32, rlim_t{1} << 32};  // 4 GiB of address space
      ::setrlimit(RLIMIT_AS, &rl);
      c.allocate();
    });
    EXPECT_EQ(r.err, "tempconv: Out of memory\r\n\r\n") << c.name;
    EXPECT_TRUE(r.exited && r.status == 251) << c.name << ": status " << r.status;
  }
}

}  // namespace
}  // namespace tc::process
