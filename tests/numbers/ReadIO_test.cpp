// readIO end to end: reply -> bits rows (ties, subnormal and overflow
// boundaries, exact expansions built with GMP, huge exponents, long digit
// runs), the refusal record, a pending interrupt during a long reply, and a
// random cross-check against glibc's correctly rounded strtod.
#include <cstdlib>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "numbers/Binary64.h"
#include "numbers/ReadIO.h"
#include "numbers/support/ReplyText.h"
#include "process/failure/AsyncException.h"
#include "process/failure/IOException.h"
#include "process/failure/Interrupt.h"

namespace tc::numbers {
namespace {

using testing::exactDecimal;
using testing::hex;
using testing::hexOf;
using testing::two;
using testing::u32;

// Results are compared as the text of their bits, not as doubles: with == a wrong -0 would pass
// for 0, and a correct NaN would never match.
std::string readBits(const std::string& reply) { return hexOf(readIO(u32(reply))); }

// glibc's strtod on a reply that is also a C decimal literal.
std::string strtodBits(const std::string& reply) { return hexOf(std::strtod(reply.c_str(), nullptr)); }

// The reply is a std::string because some rows are built at run time; a failure prints the name,
// since a reply may run to a thousand digits.
struct Case {
  const char* name;
  std::string reply;
  std::uint64_t bits;
};

TEST(ReadIO, Values) {
  // This tie lies halfway between 0 and the smallest subnormal 2^-1074. Appending one more digit
  // to its text adds only a tiny amount, yet must turn the result from 0 into bits 1.
  const std::string tieBelowSubnormal = exactDecimal(1, -1075);  // 2^-1075
  // A tie goes to the neighbour with the even mantissa. 2^53 + 1 sits between 2^53 and 2^53 + 2
  // and falls to bits ending in 0, while 2^53 + 3 rises to 2^53 + 4, bits ending in 2. At the top,
  // 2^1024 - 2^970 is halfway between the largest finite value and 2^1024, so it becomes Infinity,
  // and one less stays finite. The plain NaN has its sign bit set, so a minus clears it.
  const Case cases[] = {
      {"integer", "212", 0x406A800000000000},
      {"fraction", "98.6", 0x4058A66666666666},
      {"one tenth", "0.1", 0x3FB999999999999A},
      {"hex", "0x20", 0x4040000000000000},
      {"octal", "0o40", 0x4040000000000000},
      {"hex capitals", "0X1F", 0x403F000000000000},
      {"exponent", "1e+2", 0x4059000000000000},
      {"leading and trailing zeros", "007.50", 0x401E000000000000},
      {"minus zero", "-0", 0x8000000000000000},
      {"zero with exponent", "0.000e5", 0x0000000000000000},
      {"thirty digits", "123456789012345678901234567890", 0x45F8EE90FF6C373E},
      {"2^53 + 1 ties to even", "9007199254740993", 0x4340000000000000},
      {"2^53 + 3 ties to even", "9007199254740995", 0x4340000000000002},
      {"hex tie to 2^64", "0xFFFFFFFFFFFFFC00", 0x43F0000000000000},
      {"hex below the tie", "0xFFFFFFFFFFFFFBFF", 0x43EFFFFFFFFFFFFF},
      {"1e23", "1e23", 0x44B52D02C7E14AF6},
      {"largest finite", "1.7976931348623158e308", 0x7FEFFFFFFFFFFFFF},
      {"rounds to infinity", "1.7976931348623159e308", 0x7FF0000000000000},
      {"1e309", "1e309", 0x7FF0000000000000},
      {"1e1026", "1e1026", 0x7FF0000000000000},
      {"1e1027", "1e1027", 0x7FF0000000000000},
      {"2^1024 - 1 in hex", "0x" + std::string(256, 'F'), 0x7FF0000000000000},
      {"overflow midpoint, exact", mpz_class(two(1024) - two(970)).get_str(), 0x7FF0000000000000},
      {"below the overflow midpoint", mpz_class(two(1024) - two(970) - 1).get_str(),
       0x7FEFFFFFFFFFFFFF},
      {"largest subnormal", "2.2250738585072011e-308", 0x000FFFFFFFFFFFFF},
      {"smallest normal", "2.2250738585072012e-308", 0x0010000000000000},
      {"subnormal-normal midpoint, exact", exactDecimal(two(53) - 1, -1075), 0x0010000000000000},
      {"smallest subnormal", "4.9e-324", 0x0000000000000001},
      {"just above 2^-1075", "2.4703282292062328e-324", 0x0000000000000001},
      {"just below 2^-1075", "2.4703282292062327e-324", 0x0000000000000000},
      {"2^-1075 exactly ties to zero", tieBelowSubnormal, 0x0000000000000000},
      {"2^-1075 and a bit more", tieBelowSubnormal + "1", 0x0000000000000001},
      {"1.5 * 2^-1074 ties to even", exactDecimal(3, -1075), 0x0000000000000002},
      {"1e-400", "1e-400", 0x0000000000000000},
      {"1e-1024", "1e-1024", 0x0000000000000000},
      {"zero, huge exponent", "0e99999999999999999999", 0x0000000000000000},
      {"huge negative exponent", "1e-99999999999999999999", 0x0000000000000000},
      {"huge exponent", "1e99999999999999999999", 0x7FF0000000000000},
      {"int64 maximum exponent", "1e9223372036854775807", 0x7FF0000000000000},
      {"int64 minimum exponent", "0.01e-9223372036854775808", 0x0000000000000000},
      {"exponent of a thousand digits", "1e" + std::string(1000, '9'), 0x7FF0000000000000},
      {"minus zero, huge exponent", "-0e99999999999999999999", 0x8000000000000000},
      {"minus, huge exponent", "-1e99999999999999999999", 0xFFF0000000000000},
      {"minus, rounds to zero", "-1e-400", 0x8000000000000000},
      {"minus in parens", "( - 98.6 )", 0xC058A66666666666},
      {"Infinity", "Infinity", 0x7FF0000000000000},
      {"minus Infinity", "-Infinity", 0xFFF0000000000000},
      {"NaN", "NaN", 0xFFF8000000000000},
      {"minus NaN", "-NaN", 0x7FF8000000000000},
  };
  for (const Case& c : cases) EXPECT_EQ(readBits(c.reply), hex(c.bits)) << c.name;
}

TEST(ReadIO, LongDigitRunsMatchStrtod) {
  std::mt19937_64 rng(0x5EED0003);
  // k must be at least 1, since s[0] is rewritten. The first digit comes from 1 to 9, so that k is
  // the true count of significant digits.
  auto digits = [&](std::size_t k) {
    std::string s(k, '0');
    for (char& c : s) c = static_cast<char>('0' + rng() % 10);
    s[0] = static_cast<char>('1' + rng() % 9);
    return s;
  };
  const std::string million = digits(1'000'000);
  // The scaled rows bring a million digits back into range: e-999700 leaves a value between 10^299
  // and 10^300, e-320 lands among the subnormals, and the million zeros cancel against e1000000 to
  // give 0.1. In the last row only the final 1 lifts the value off the tie at 2^53 + 1, so a
  // reader that drops late digits returns 2^53 instead of 2^53 + 2.
  const struct {
    const char* name;
    std::string reply;
  } cases[] = {
      {"40 digits", digits(40)},
      {"41 digits", digits(41)},
      {"400 digits", digits(400)},
      {"400 digits, fraction", digits(200) + "." + digits(200)},
      {"a million digits", million},
      {"a million digits scaled down", million + "e-999700"},
      {"a million fraction digits", "0." + million},
      {"a million fraction digits, tiny", "0." + million + "e-320"},
      {"a million fraction zeros", "0." + std::string(1'000'000, '0') + "1e1000000"},
      {"a million digits after a tie", "9007199254740993." + std::string(999'999, '0') + "1"},
  };
  for (const auto& c : cases) EXPECT_EQ(readBits(c.reply), strtodBits(c.reply)) << c.name;
}

TEST(ReadIO, RefusedLineRaisesUserError) {
  for (const char* reply : {"", "  ", "+40", "5.", "(5", "nan", "1 000"}) {
    try {
      // The next line is reached only if nothing was thrown. An exception of another type passes
      // the handler below and fails the test too.
      readIO(u32(reply));
      ADD_FAILURE() << "accepted: " << reply;
    } catch (const process::IOException& e) {
      EXPECT_EQ(e.ioe_type(), process::IOErrorType::UserError) << reply;
      EXPECT_EQ(e.ioe_description(), U"readIO: no parse") << reply;
      EXPECT_EQ(e.ioe_location(), U"") << reply;
      EXPECT_EQ(e.ioe_handle(), nullptr) << reply;
      EXPECT_FALSE(e.ioe_errno()) << reply;
      EXPECT_FALSE(e.ioe_filename()) << reply;
    }
  }
}

TEST(ReadIO, PendingInterruptIsTakenDuringLongReply) {
  // The request is raised before the call, so no second thread or timing is involved; the reply
  // only has to be long enough for readIO to look for an interrupt while it works.
  const std::u32string longReply(100'000, U'7');
  process::raiseUserInterrupt();
  EXPECT_THROW(readIO(longReply), process::UserInterrupt);
  EXPECT_FALSE(process::interruptPending());
  // A request left untaken would disturb later tests.
  try {
    process::checkInterrupt();
  } catch (const process::UserInterrupt&) {
  }
}

// Random replies in the forms both readers share, with an optional sign;
// every third one is the exact midpoint between two neighbouring binary64
// values, or that midpoint with one more digit 1.
TEST(ReadIO, RandomCrossCheckWithStrtod) {
#ifdef TEMPCONV_SANITIZED
  constexpr int count = 3000;
#else
  constexpr int count = 30000;
#endif
  std::mt19937_64 rng(0x5EED0004);
  auto digitRun = [&](std::size_t k) {
    std::string s(k, '0');
    for (char& c : s) c = static_cast<char>('0' + rng() % 10);
    return s;
  };
  for (int i = 0; i < count; ++i) {
    std::string reply = rng() % 2 ? "-" : "";
    if (i % 3 == 0) {
      // Midpoint of a random finite positive x and the next value up:
      // (2m + 1) * 2^(e-1) with x = m * 2^e.
      const std::uint64_t bits = rng() % 0x7FF0000000000000;
      const std::uint64_t field = bits >> 52;
      const std::uint64_t m = (bits & ((std::uint64_t{1} << 52) - 1)) |
                              (field ? std::uint64_t{1} << 52 : 0);
      // Subnormals have no implicit bit and share the exponent of the smallest normals, so field 0
      // counts as 1 and both give e = -1074. For x = 1.0, field is 1023, m is 2^52 and e is -52,
      // so the midpoint is (2^53 + 1) * 2^-53 = 1 + 2^-53.
      const long e = (field ? static_cast<long>(field) : 1) - 1075;
      reply += exactDecimal(mpz_class(2 * static_cast<unsigned long>(m) + 1), e - 1);
      // The extra digit must land after the point: on an integer midpoint a bare 1 would make the
      // number ten times larger. It moves the reply just past the tie, so the result must round
      // away from zero whatever the parity of the mantissa.
      if (rng() % 2) reply += reply.find('.') == std::string::npos ? ".1" : "1";
    } else {
      reply += digitRun(1 + rng() % 30);
      if (rng() % 2) {
        reply += '.';
        reply += digitRun(1 + rng() % 30);
      }
      if (rng() % 2) {
        const char* signs[] = {"", "+", "-"};
        reply += rng() % 2 ? 'e' : 'E';
        reply += signs[rng() % 3];
        reply += std::to_string(rng() % 400);
      }
    }
    ASSERT_EQ(readBits(reply), strtodBits(reply)) << reply;
  }
}

}  // namespace
}  // namespace tc::numbers
