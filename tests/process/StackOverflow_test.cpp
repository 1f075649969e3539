// Stack overflow of the main flow, in a program that recurses on purpose: two
// report lines with the stack limit, status 2; any other fault keeps its
// default end.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include "process/support/Child.h"

namespace tc::process {
namespace {

testing::ChildResult runProgram(rlim_t stackLimit, const char* argument) {
  return testing::runInChild([=] {
    const rlimit rl{stackLimit, stackLimit};
    ::setrlimit(RLIMIT_STACK, &rl);
    ::execl(STACK_OVERFLOW_PROGRAM, "overflow", argument, static_cast<char*>(nullptr));
  });
}

TEST(StackOverflow, ReportsTheLimitAndEndsWith2) {
#ifdef TEMPCONV_SANITIZED
  GTEST_SKIP() << "the address sanitizer owns SIGSEGV and the alternate stack";
#endif
  for (rlim_t limit : {rlim_t{8} << 20, rlim_t{4} << 20}) {
    const testing::ChildResult r = runProgram(limit, nullptr);
    const std::string first =
        "overflow: Stack space overflow: current size " + std::to_string(limit) + " bytes.\r\n";
    EXPECT_EQ(r.err.substr(0, first.size()), first) << limit;
    // The second line: the program name, advice, CR LF.
    const std::string second = r.err.size() > first.size() ? r.err.substr(first.size()) : "";
    EXPECT_EQ(second.rfind("overflow: ", 0), 0u) << r.err;
    EXPECT_TRUE(second.size() > 12 && second.ends_with("\r\n") &&
                second.find('\n') == second.size() - 1)
        << r.err;
    EXPECT_TRUE(r.exited && r.status == 2) << "status " << r.status;
  }
}

TEST(StackOverflow, OtherFaultsKeepTheirDefaultEnd) {
#ifdef TEMPCONV_SANITIZED
  GTEST_SKIP() << "the address sanitizer owns SIGSEGV and the alternate stack";
#endif
  const testing::ChildResult r = runProgram(rlim_t{8} << 20, "fault");
  EXPECT_EQ(r.err, "");
  EXPECT_FALSE(r.exited);
  EXPECT_EQ(r.status, SIGSEGV);
}

}  // namespace
}  // namespace tc::process
