// readIO on replies of 10^4, 10^5 and 10^6 random decimal digits, beside
// GMP's mpz_set_str and glibc's strtod on the same digit strings.
#include <cstdlib>
#include <random>
#include <string>

#include <benchmark/benchmark.h>
#include <gmpxx.h>

#include "numbers/ReadIO.h"

namespace {

// Seeding with k gives all three benchmarks the same digits at equal length. The fixed first digit
// rules out a leading zero, so the number really has k digits; k must be at least 1.
std::string randomDigits(std::size_t k) {
  std::mt19937_64 rng(k);
  std::string s(k, '0');
  for (char& c : s) c = static_cast<char>('0' + rng() % 10);
  s[0] = '7';
  return s;
}

void BM_readIO(benchmark::State& state) {
  const std::string digits = randomDigits(static_cast<std::size_t>(state.range(0)));
  // Widened before the loop, so the conversion to char32_t is not timed.
  const std::u32string reply(digits.begin(), digits.end());
  for (auto _ : state) benchmark::DoNotOptimize(tc::numbers::readIO(reply));
  // Items are digits, so a cost that grows faster than the length shows as a falling rate.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_mpz_set_str(benchmark::State& state) {
  const std::string digits = randomDigits(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    // A fresh z in each iteration keeps its allocation and release in the measured time.
    mpz_class z;
    mpz_set_str(z.get_mpz_t(), digits.c_str(), 10);
    benchmark::DoNotOptimize(z.get_mpz_t());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_strtod(benchmark::State& state) {
  const std::string digits = randomDigits(static_cast<std::size_t>(state.range(0)));
  // Even 10^4 digits lie far above the largest double, about 1.8e308, so the result is HUGE_VAL at
  // each registered length.
  for (auto _ : state) benchmark::DoNotOptimize(std::strtod(digits.c_str(), nullptr));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_readIO)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_mpz_set_str)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_strtod)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
