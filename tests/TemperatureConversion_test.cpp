// convert: every row compared by bits, since the grouping of the formula
// decides the last bit of many results.
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

#include "TemperatureConversion.h"

namespace {

// Feeds Fahrenheit values to TemperatureConversion::convert and checks the doubles that come back.
// Ordinary, extreme and infinite inputs come from a table and are compared as 64-bit patterns, so
// a difference in the last bit or in the sign of zero fails where == on doubles could miss the
// latter. NaN inputs are built from raw patterns and tested apart.
double fromBits(std::uint64_t b) { return std::bit_cast<double>(b); }
std::uint64_t bits(double d) { return std::bit_cast<std::uint64_t>(d); }

struct Row {
  const char* name;
  double f;
  std::uint64_t expected;
};

// 1e308 * 5 would exceed the largest double, about 1.8e308, so that row fails if the formula
// multiplies by 5 before it divides. Inputs 0.0 and -0.0 share one result because subtracting 32
// gives -32 from either.
const Row rows[] = {
    {"boiling point", 212.0, 0x4059000000000000},
    {"freezing point is positive zero", 32.0, 0x0000000000000000},
    {"zero", 0.0, 0xC031C71C71C71C72},
    {"negative zero as zero", -0.0, 0xC031C71C71C71C72},
    {"scales agree at -40", -40.0, 0xC044000000000000},
    {"body temperature", 98.6, 0x4042800000000000},
    {"hundred", 100.0, 0x4042E38E38E38E39},
    {"451 not (f-32)*5/9", 451.0, 0x406D18E38E38E38F},
    {"absolute zero not (f-32)*5/9", -459.67, 0xC071126666666667},
    {"minus one not (f-32)*5/9", -1.0, 0xC032555555555556},
    {"result is k", 33.0, 0x3FE1C71C71C71C72},
    {"fifty", 50.0, 0x4024000000000000},
    {"just above freezing", 32.00000001, 0x3E37DC6600000000},
    {"ten thousand million", 1.0e10, 0x41F4B230CD1C71C7},
    {"1e308 does not overflow", 1.0e308, 0x7FD3C747785B50B2},
    {"largest finite", 1.7976931348623157e308, 0x7FE1C71C71C71C71},
    {"smallest subnormal", fromBits(1), 0xC031C71C71C71C72},
    {"plus infinity", std::numeric_limits<double>::infinity(), 0x7FF0000000000000},
    {"minus infinity", -std::numeric_limits<double>::infinity(), 0xFFF0000000000000},
};

TEST(Convert, EdgeCasesByBits) {
  for (const Row& row : rows) {
    EXPECT_EQ(bits(TemperatureConversion::convert(row.f)), row.expected) << row.name;
  }
}

TEST(Convert, EveryNaNGivesNaN) {
  // The patterns cover both signs and both settings of bit 51, the quiet bit; the sign and payload
  // of the result are left open.
  for (std::uint64_t nan : {0x7FF8000000000000ull, 0xFFF8000000000000ull, 0x7FF0000000000001ull,
                            0xFFFFFFFFFFFFFFFFull, 0x7FF4000000000123ull}) {
    EXPECT_TRUE(std::isnan(TemperatureConversion::convert(fromBits(nan)))) << std::hex << nan;
  }
}

}  // namespace
