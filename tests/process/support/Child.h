// Runs a piece of the process frame in a forked child, whose standard error
// is captured and whose standard output goes to /dev/null, and collects how
// the child ended. A child still running after the deadline is killed.
#pragma once

#include <functional>
#include <string>

namespace tc::process::testing {

// Exit status of a child whose body returned instead of ending the process.
constexpr int kBodyReturned = 99;

struct ChildResult {
  bool exited = false;  // false: killed by a signal or by the deadline
  int status = -1;      // exit status, or the signal number
  std::string err;      // bytes written to descriptor 2
};

ChildResult runInChild(const std::function<void()>& body, int timeoutSeconds = 10);

}  // namespace tc::process::testing
