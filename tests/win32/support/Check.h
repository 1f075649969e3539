// A minimal check harness for the Windows build, which has no GoogleTest:
// TC_CHECK(name) defines a check; expect(condition, text) records a failure
// with its text; the runner prints each failure and the closing tally.
#pragma once

#include <string>

namespace tc::check {

using Body = void (*)();

struct Registration {
  Registration(const char* name, Body body);
};

// Records a failure of the running check when ok is false.
void expect(bool ok, const std::string& what);

}  // namespace tc::check

#define TC_CHECK(name)                                                   \
  static void name##_body();                                             \
  static const ::tc::check::Registration name##_registration{#name, name##_body}; \
  static void name##_body()
