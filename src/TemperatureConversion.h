// Module TemperatureConversion: degrees Fahrenheit to degrees Celsius in
// binary64 arithmetic, as (f - 32) * (5 / 9) with exactly three roundings.
#pragma once

namespace TemperatureConversion {

// The Celsius value of the Fahrenheit value f. Never fails; NaN and the
// infinities pass through the arithmetic. A finite f gives a finite result.
double convert(double f) noexcept;

}  // namespace TemperatureConversion
