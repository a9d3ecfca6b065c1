// The shelf of memory renders leave for the next: what it hands back, and
// what it lets go.
#include "render/software/KeptShelf.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A thing of n bytes, named by n.
std::vector<char> thing(std::size_t n) { return std::vector<char>(n, 'x'); }

TEST(KeptShelf, TakesTheLeastThingThatHoldsWhatIsWanted) {
  KeptShelf<std::vector<char>> shelf(8);
  for (std::size_t n : {40u, 10u, 30u, 20u}) shelf.give(thing(n), n);
  const struct {
    std::size_t wanted;
    std::size_t taken;  // 0: none
  } cases[] = {{25, 30}, {25, 40}, {25, 0}, {1, 10}, {20, 20}, {1, 0}};
  for (const auto& c : cases) {
    std::vector<char> out;
    EXPECT_EQ(shelf.takeFitting(&out, c.wanted), c.taken != 0) << c.wanted;
    EXPECT_EQ(out.size(), c.taken) << c.wanted;
  }
  EXPECT_EQ(shelf.size(), 0u);
}

TEST(KeptShelf, TakeHandsBackTheLastOfTheLargestSize) {
  KeptShelf<std::vector<char>> shelf(8);
  shelf.give(thing(1));
  shelf.give(thing(2));
  shelf.give(thing(3), 5);
  shelf.give(thing(4));
  std::vector<char> out;
  for (std::size_t expected : {3u, 4u, 2u, 1u}) {
    ASSERT_TRUE(shelf.take(&out));
    EXPECT_EQ(out.size(), expected);
  }
  EXPECT_FALSE(shelf.take(&out));
}

TEST(KeptShelf, KeepsNoMoreThingsOrBytesThanItsBounds) {
  KeptShelf<std::vector<char>> counted(2);
  for (std::size_t n : {1u, 2u, 3u}) counted.give(thing(n), n);
  EXPECT_EQ(counted.size(), 2u);

  KeptShelf<std::vector<char>> weighed(10, 100);
  for (std::size_t n : {60u, 50u, 40u}) weighed.give(thing(n), n);
  EXPECT_EQ(weighed.size(), 2u);  // 60 and 40; 50 would pass 100
  std::vector<char> out;
  ASSERT_TRUE(weighed.takeFitting(&out, 41));
  EXPECT_EQ(out.size(), 60u);
  // Taking frees its bytes for what comes next.
  weighed.give(thing(55), 55);
  EXPECT_EQ(weighed.size(), 2u);
}

}  // namespace
