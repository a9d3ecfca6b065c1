// Narrowing bevels that a loop cannot hold, loop by loop.
#include "scene/BevelInset.h"

#include <gtest/gtest.h>

namespace {

OutlineLoop loopOf(std::initializer_list<Vector2> points, int depth) {
  OutlineLoop loop;
  for (const Vector2& p : points) loop.points.add(p);
  loop.depth = depth;
  return loop;
}

qrArrayClass<double> sharesFor(const qrArrayClass<OutlineLoop>& loops, BevelReach perimeter, BevelReach holes) {
  qrArrayClass<double> shares;
  bevelWidthShares(loops, perimeter, holes, 0, 2, shares);
  return shares;
}

TEST(BevelInset, AThinLoopNarrowsItsOwnBevelOnly) {
  // A letter 10 wide with an accent 1 high above it, both inset by 1.
  qrArrayClass<OutlineLoop> loops;
  loops.add(loopOf({{0, 0}, {10, 0}, {10, 30}, {0, 30}}, 0));
  loops.add(loopOf({{0, 35}, {10, 35}, {10, 36}, {0, 36}}, 0));
  const qrArrayClass<double> shares = sharesFor(loops, BevelReach{-1, 0}, BevelReach());
  EXPECT_EQ(shares.data[0], 1);
  // Half the accent's height is all it holds, and a little less is taken.
  EXPECT_LT(shares.data[1], 0.5);
  EXPECT_GT(shares.data[1], 0.4);
}

TEST(BevelInset, LoopsThatRunIntoEachOtherNarrowTogether) {
  // A frame whose stroke is 2 wide: the outer loop and the hole, each moved
  // 1.5 into it, would cross.
  qrArrayClass<OutlineLoop> loops;
  loops.add(loopOf({{0, 0}, {20, 0}, {20, 20}, {0, 20}}, 0));
  loops.add(loopOf({{2, 2}, {2, 18}, {18, 18}, {18, 2}}, 1));
  qrArrayClass<double> shares = sharesFor(loops, BevelReach{-1.5, 0}, BevelReach{-1.5, 0});
  EXPECT_EQ(shares.data[0], shares.data[1]);
  EXPECT_LT(shares.data[0] * 1.5, 1.0);  // together they stay within the stroke
  EXPECT_GT(shares.data[0] * 1.5, 0.8);
  // An inset each can hold leaves both whole; so does a bevel moving out.
  shares = sharesFor(loops, BevelReach{-0.5, 0}, BevelReach{-0.5, 0});
  EXPECT_EQ(shares.data[0], 1);
  EXPECT_EQ(shares.data[1], 1);
  shares = sharesFor(loops, BevelReach{0, 3}, BevelReach());
  EXPECT_EQ(shares.data[0], 1);
}

TEST(BevelInset, ARingThatPassedThroughAnotherDoesNotStandClear) {
  // The square's ring 4 in lies inside the hole's ring grown 4 out: they
  // cross nothing, but the nesting turned over.
  qrArrayClass<OutlineLoop> loops;
  loops.add(loopOf({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 0));
  loops.add(loopOf({{3, 3}, {3, 7}, {7, 7}, {7, 3}}, 1));
  qrArrayClass<double> none, in;
  none.add(0);
  none.add(0);
  in.add(-4.5);
  in.add(-4.5);
  EXPECT_TRUE(ringsStandClear(loops, none, none, 1, 2));
  EXPECT_FALSE(ringsStandClear(loops, in, in, 1, 2));
}

}  // namespace
