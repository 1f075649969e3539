// A program with the process frame's stack overflow handling that overflows
// its stack on purpose (no argument), or faults elsewhere (argument "fault").
#include <cstdint>
#include <cstring>

#include "process/ProgramName.h"
#include "process/StackOverflowReport.h"

namespace {

volatile std::uint64_t depthLimit = ~std::uint64_t{0};  // never reached
volatile std::uintptr_t unmappedAddress = 16;

std::uint64_t recurse(std::uint64_t n) {
  volatile char frame[4096];
  frame[0] = static_cast<char>(n);
  if (n == depthLimit) return 0;
  return recurse(n + 1) + static_cast<std::uint64_t>(frame[0]);
}

}  // namespace

int main(int argc, char** argv) {
  tc::process::setProgramName(argc > 0 ? argv[0] : "");
  if (!tc::process::installStackOverflowHandler()) return 3;
  if (argc > 1 && std::strcmp(argv[1], "fault") == 0) {
    *reinterpret_cast<volatile int*>(unmappedAddress) = 1;
  }
  return static_cast<int>(recurse(0) & 1);
}
