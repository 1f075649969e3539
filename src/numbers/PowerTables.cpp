// The two power tables live in function-local statics, so each comes into
// being at its first use with every entry empty; an entry is computed when it
// is first asked for and then kept. Memory is bounded by the table sizes.
#include "numbers/PowerTables.h"

#include <cassert>
#include <optional>
#include <vector>

namespace tc::numbers {
namespace {

// b^n by repeated squaring: b^n = (b^2)^(n/2) * b^(n mod 2).
mpz_class power(const mpz_class& b, std::int64_t n) {
  assert(n >= 0);
  mpz_class result = 1;
  mpz_class square = b;
  while (n > 0) {
    if ((n & 1) != 0) result *= square;
    n >>= 1;
    if (n > 0) square *= square;
  }
  return result;
}

// Entries 0 .. size-1 of base^n; the vector is sized once and never grows.
class PowerTable {
 public:
  PowerTable(unsigned long base, std::size_t size) : base_(base), entries_(size) {}

  const mpz_class& at(std::int64_t n) {
    assert(n >= 0 && static_cast<std::size_t>(n) < entries_.size());
    std::optional<mpz_class>& entry = entries_[static_cast<std::size_t>(n)];
    if (!entry) entry.emplace(power(base_, n));
    return *entry;
  }

 private:
  mpz_class base_;
  std::vector<std::optional<mpz_class>> entries_;
};

PowerTable& twos() {
  static PowerTable table(2, maxExpt - minExpt + 1);
  return table;
}

PowerTable& tens() {
  static PowerTable table(10, maxExpt10 + 1);
  return table;
}

}  // namespace

const mpz_class& expts(std::int64_t n) {
  assert(n >= minExpt && n <= maxExpt);
  return twos().at(n - minExpt);
}

const mpz_class& expts10(std::int64_t n) {
  assert(n >= 0 && n <= maxExpt10);
  return tens().at(n);
}

mpz_class expt(const mpz_class& b, std::int64_t n) {
  assert(n >= 0);
  if (b == 2 && n >= minExpt && n <= maxExpt) return expts(n);
  if (b == 10 && n <= maxExpt10) return expts10(n);
  return power(b, n);
}

}  // namespace tc::numbers
