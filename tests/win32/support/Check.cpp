// Runner of the Windows checks: runs every registered check once, in the order
// of registration, and ends with status 1 when any expectation failed.
#include "support/Check.h"

#include <cstdio>
#include <vector>

namespace tc::check {
namespace {

struct Entry {
  const char* name;
  Body body;
};

std::vector<Entry>& registry() {
  static std::vector<Entry> entries;
  return entries;
}

int failuresOfCurrent = 0;
const char* current = "";

}  // namespace

Registration::Registration(const char* name, Body body) { registry().push_back({name, body}); }

void expect(bool ok, const std::string& what) {
  if (ok) return;
  ++failuresOfCurrent;
  std::fprintf(stderr, "  %s: %s\n", current, what.c_str());
}

}  // namespace tc::check

int main() {
  using namespace tc::check;
  int passed = 0, failed = 0;
  for (const Entry& e : registry()) {
    current = e.name;
    failuresOfCurrent = 0;
    e.body();
    if (failuresOfCurrent == 0) {
      ++passed;
      std::printf("[ OK ] %s\n", e.name);
    } else {
      ++failed;
      std::printf("[FAIL] %s\n", e.name);
    }
  }
  std::printf("%d passed, %d failed\n", passed, failed);
  std::fflush(stdout);
  return failed == 0 ? 0 : 1;
}
