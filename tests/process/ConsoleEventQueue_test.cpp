// The pending events: oldest first, at most 16, the surplus dropped.
#include <gtest/gtest.h>

#include "process/ConsoleEventQueue.h"

namespace tc::process {
namespace {

// Checks the order, capacity and wrap-around of the queue. A push onto a full queue returns false
// and leaves the stored events alone, and a pop from an empty one returns nullopt.
TEST(ConsoleEventQueue, KeepsSixteenOldestFirstAndDropsTheRest) {
  ConsoleEventQueue q;
  for (std::uint32_t code = 0; code < 16; ++code) EXPECT_TRUE(q.push(code)) << code;
  EXPECT_FALSE(q.push(100));  // seventeenth: dropped
  for (std::uint32_t code = 0; code < 16; ++code) EXPECT_EQ(q.pop(), code);
  EXPECT_EQ(q.pop(), std::nullopt);
}

TEST(ConsoleEventQueue, WrapsAroundItsRing) {
  ConsoleEventQueue q;
  // Eighty pushes with at most two events pending exceed the capacity of 16 five times over, so
  // slots must be reused.
  for (std::uint32_t round = 0; round < 40; ++round) {
    ASSERT_TRUE(q.push(round));
    ASSERT_TRUE(q.push(round + 1000));
    EXPECT_EQ(q.pop(), round);
    EXPECT_EQ(q.pop(), round + 1000);
  }
  EXPECT_EQ(q.pop(), std::nullopt);
}

}  // namespace
}  // namespace tc::process
