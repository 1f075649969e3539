// Power tables: entries at both ends of each table, entries kept (the same
// object on every use), and powers outside the tables by repeated squaring.
#include "numbers/PowerTables.h"

#include <cstdint>

#include <gmpxx.h>
#include <gtest/gtest.h>

namespace tc::numbers {
namespace {

// The expected value comes from GMP's own power routine, so a wrong entry in the tables or a slip
// in the squaring cannot also show up in the reference.
mpz_class reference(unsigned long b, unsigned long n) {
  mpz_class p;
  mpz_ui_pow_ui(p.get_mpz_t(), b, n);
  return p;
}

TEST(PowerTables, EntriesAtBothEnds) {
  // The two lists start at different exponents, minExpt for base 2 and 0 for base 10, and both run
  // to the last index of their table. The table lookup and expt must give the same power at those
  // ends.
  for (std::int64_t n : {minExpt, std::int64_t{1}, std::int64_t{52}, std::int64_t{1074}, maxExpt}) {
    EXPECT_EQ(expts(n), reference(2, static_cast<unsigned long>(n))) << "2^" << n;
    EXPECT_EQ(expt(2, n), reference(2, static_cast<unsigned long>(n))) << "expt 2^" << n;
  }
  for (std::int64_t n : {std::int64_t{0}, std::int64_t{1}, std::int64_t{23}, std::int64_t{323}, maxExpt10}) {
    EXPECT_EQ(expts10(n), reference(10, static_cast<unsigned long>(n))) << "10^" << n;
    EXPECT_EQ(expt(10, n), reference(10, static_cast<unsigned long>(n))) << "expt 10^" << n;
  }
}

TEST(PowerTables, EntryIsComputedOnceAndKept) {
  // Comparing addresses shows what comparing values could not: a second call that computed the
  // power again into a new object would still be equal, but would live elsewhere.
  const mpz_class* first = &expts10(300);
  EXPECT_EQ(&expts10(300), first);
  EXPECT_EQ(&expts(1000), &expts(1000));
}

TEST(PowerTables, PowersOutsideTheTablesBySquaring) {
  struct Row {
    const char* name;
    unsigned long b;
    std::int64_t n;
  };
  // The first two rows lie one step past a table's last index. The others use bases without a
  // table: 45 = 0b101101 makes 7^45 = 7^32 * 7^8 * 7^4 * 7, mixing set and clear bits, and
  // exponent 0 must give 1.
  const Row rows[] = {
      {"2 beyond maxExpt", 2, maxExpt + 1},
      {"10 beyond maxExpt10", 10, maxExpt10 + 1},
      {"other base", 3, 41},
      {"other base, odd and even bits", 7, 0b101101},
      {"exponent zero", 5, 0},
      {"base one", 1, 1000},
      {"base zero", 0, 3},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(expt(row.b, row.n), reference(row.b, static_cast<unsigned long>(row.n))) << row.name;
  }
}

}  // namespace
}  // namespace tc::numbers
