// (f - 32) * (5 / 9), each operation rounded once to nearest-even binary64.
// The build forbids FMA contraction and excess precision, so the three
// roundings happen exactly as the expressions below are written.
#include "TemperatureConversion.h"

namespace TemperatureConversion {
namespace {

constexpr double offset = 32.0;
constexpr double numerator = 5.0;
constexpr double denominator = 9.0;

// 5/9 rounded once: 0x3FE1C71C71C71C72, which exceeds 5/9 by 2^-52 / 9.
constexpr double k = numerator / denominator;

}  // namespace

double convert(double f) noexcept {
  const double t = f - offset;  // rounding 1 (k is rounding 2)
  return t * k;                 // rounding 3
}

}  // namespace TemperatureConversion
