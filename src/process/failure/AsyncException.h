// Failures raised into the main flow from outside it. They are never an
// IOException, so the dialogue's handler lets them pass to the top-level
// failure handler.
#pragma once

namespace tc::process {

class AsyncException {
 public:
  virtual ~AsyncException() = default;
  virtual const char* what() const noexcept = 0;
};

// Ctrl+C or Ctrl+Break (on POSIX: SIGINT or SIGQUIT).
class UserInterrupt final : public AsyncException {
 public:
  const char* what() const noexcept override { return "user interrupt"; }
};

// The main flow ran out of stack.
class StackOverflow final : public AsyncException {
 public:
  const char* what() const noexcept override { return "stack overflow"; }
};

}  // namespace tc::process
