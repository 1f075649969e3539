// Cost per value of the result text `show` beside std::to_chars (shortest),
// on random finite bit patterns and on typical conversion results; and the
// digits alone, by the default path and by the exact path.
#include <benchmark/benchmark.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <random>
#include <vector>

#include "TemperatureConversion.h"
#include "numbers/FloatToDigits.h"
#include "numbers/Show.h"

namespace {

constexpr std::size_t valueCount = 4096;  // a power of two, for the index mask

// Finite values with random bits, both signs.
const std::vector<double>& randomValues() {
  static const std::vector<double> values = [] {
    std::mt19937_64 random(42);
    std::vector<double> v;
    while (v.size() < valueCount) {
      const double x = std::bit_cast<double>(random());
      if (x - x == 0.0) v.push_back(x);
    }
    return v;
  }();
  return values;
}

// convert of integer and one-decimal Fahrenheit values from -1000 to 1000.
const std::vector<double>& typicalValues() {
  static const std::vector<double> values = [] {
    std::mt19937_64 random(7);
    std::uniform_int_distribution<int> tenths(-10000, 10000);
    std::vector<double> v;
    while (v.size() < valueCount) {
      const int t = tenths(random);
      const double f = v.size() % 2 == 0 ? static_cast<double>(t / 10) : static_cast<double>(t) / 10.0;
      v.push_back(TemperatureConversion::convert(f));
    }
    return v;
  }();
  return values;
}

template <const std::vector<double>& (*values)()>
void showText(benchmark::State& state) {
  const std::vector<double>& v = values();
  std::size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(tc::numbers::show(v[i++ & (valueCount - 1)]));
}

template <const std::vector<double>& (*values)()>
void toCharsShortest(benchmark::State& state) {
  const std::vector<double>& v = values();
  std::size_t i = 0;
  char buffer[32];
  for (auto _ : state) {
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, v[i++ & (valueCount - 1)]);
    benchmark::DoNotOptimize(result.ptr);
    benchmark::ClobberMemory();
  }
}

template <const std::vector<double>& (*values)()>
void digitsDefault(benchmark::State& state) {
  const std::vector<double>& v = values();
  std::size_t i = 0;
  for (auto _ : state) {
    const double x = v[i++ & (valueCount - 1)];
    benchmark::DoNotOptimize(tc::numbers::floatToDigits(x < 0 ? -x : x));
  }
}

template <const std::vector<double>& (*values)()>
void digitsExact(benchmark::State& state) {
  const std::vector<double>& v = values();
  std::size_t i = 0;
  for (auto _ : state) {
    const double x = v[i++ & (valueCount - 1)];
    benchmark::DoNotOptimize(tc::numbers::floatToDigitsExact(x < 0 ? -x : x));
  }
}

BENCHMARK(showText<typicalValues>)->Name("show/typical");
BENCHMARK(toCharsShortest<typicalValues>)->Name("to_chars/typical");
BENCHMARK(digitsDefault<typicalValues>)->Name("floatToDigits/typical");
BENCHMARK(digitsExact<typicalValues>)->Name("floatToDigitsExact/typical");
BENCHMARK(showText<randomValues>)->Name("show/random");
BENCHMARK(toCharsShortest<randomValues>)->Name("to_chars/random");
BENCHMARK(digitsDefault<randomValues>)->Name("floatToDigits/random");
BENCHMARK(digitsExact<randomValues>)->Name("floatToDigitsExact/random");

}  // namespace

BENCHMARK_MAIN();
