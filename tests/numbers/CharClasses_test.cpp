// The white-space set: exactly 22 code points over the whole code space.
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "numbers/CharClasses.h"
#include "numbers/support/ReplyText.h"

namespace tc::numbers {
namespace {

TEST(IsSpace, ExactlyTheTwentyTwoCodePoints) {
  const std::set<char32_t> spaces = {0x09,   0x0A,   0x0B,   0x0C,   0x0D,   0x20,
                                     0xA0,   0x1680, 0x2000, 0x2001, 0x2002, 0x2003,
                                     0x2004, 0x2005, 0x2006, 0x2007, 0x2008, 0x2009,
                                     0x200A, 0x202F, 0x205F, 0x3000};
  ASSERT_EQ(spaces.size(), 22u);
  // Every code point, plus values beyond U+10FFFF that a line may still hold.
  for (char32_t c = 0; c <= 0x110100; ++c) {
    ASSERT_EQ(isSpace(c), spaces.count(c) == 1) << testing::hex(c);
  }
  for (char32_t c : {char32_t{0xFFFFFFFF}, char32_t{0x80000000}}) EXPECT_FALSE(isSpace(c));
}

}  // namespace
}  // namespace tc::numbers
