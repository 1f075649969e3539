// Reading and showing numbers in the Windows build, where GMP's _ui and _si
// functions take 32-bit longs: mantissas and digit groups of more than 32
// bits, and exponents whose low 32 bits alone would mean another number.
#include <bit>
#include <cstdint>
#include <cstdio>
#include <string>

#include "numbers/ReadIO.h"
#include "numbers/Show.h"
#include "support/Check.h"

namespace {

using tc::check::expect;

// Feeds decimal and hexadecimal replies to readIO and bit patterns to show, and checks the results
// against exact bits or exact text. The helpers only bridge string types: u32 widens char by char
// and so suits ASCII input, while ascii puts '?' for anything else, which makes an unexpected
// character visible as a mismatch.
std::u32string u32(const std::string& s) { return std::u32string(s.begin(), s.end()); }

std::string ascii(const std::u32string& s) {
  std::string out;
  for (char32_t c : s) out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
  return out;
}

std::string hex(std::uint64_t bits) {
  // "0x", 16 zero-padded digits and the terminator take 19 bytes, so 24 are enough.
  char buf[24];
  std::snprintf(buf, sizeof buf, "0x%016llx", static_cast<unsigned long long>(bits));
  return buf;
}

}  // namespace

TC_CHECK(RepliesBeyond32Bits) {
  struct Row {
    const char* name;
    std::string reply;
    std::uint64_t bits;
  } rows[] = {
      {"2^53 + 1 rounds to even", "9007199254740993", 0x4340000000000000},
      {"mantissa above 2^32", "4294967297", 0x41f0000000100000},
      {"60 digits: pairing in words, then GMP", std::string(60, '9'), 0x4c63e9e4e4c2f344},
      {"exponent 2^32: overflow, not 10^0", "1e4294967296", 0x7ff0000000000000},
      {"exponent -2^32: underflow, not 10^0", "1e-4294967296", 0x0000000000000000},
      {"exponent 2^32 + 1 on a fraction", "0.5e4294967297", 0x7ff0000000000000},
      {"hexadecimal above 2^32", "0x123456789", 0x41f2345678900000},
      {"smallest subnormal", "5e-324", 0x0000000000000001},
  };
  for (const Row& r : rows) {
    std::uint64_t got = 0;
    try {
      got = std::bit_cast<std::uint64_t>(tc::numbers::readIO(u32(r.reply)));
    } catch (...) {
      // An exception from readIO counts as a failure of its row, and the remaining rows still run.
      expect(false, std::string(r.name) + ": refused");
      continue;
    }
    expect(got == r.bits, std::string(r.name) + ": " + hex(got) + ", expected " + hex(r.bits));
  }
}

// Inputs are given as bits, so each row names one exact double without relying on the conversion
// of a decimal literal.
TC_CHECK(ShowBeyond32Bits) {
  struct Row {
    const char* name;
    std::uint64_t bits;
    const char* text;
  } rows[] = {
      {"0.1: a 53-bit mantissa", 0x3fb999999999999a, "0.1"},
      {"largest finite", 0x7fefffffffffffff, "1.7976931348623157e308"},
      {"smallest subnormal", 0x0000000000000001, "5.0e-324"},
      {"100 degrees", 0x4059000000000000, "100.0"},
      {"-273.15000000000003", 0xc071126666666667, "-273.15000000000003"},
  };
  for (const Row& r : rows) {
    std::string got = ascii(tc::numbers::show(std::bit_cast<double>(r.bits)));
    expect(got == r.text, std::string(r.name) + ": " + got);
  }
}
