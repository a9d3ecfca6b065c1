/*
 * Steps a cursor through frames 200 to 206 and records the frame after each call. The first spin
 * gives 200 whatever the direction.
 */
#include "core/WaitCursor.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<short> spin(WaitCursor& cursor, std::vector<int> directions) {
  std::vector<short> frames;
  for (int d : directions) {
    EXPECT_EQ(cursor.SpinCursor(d), d);
    frames.push_back(cursor.shownFrame());
  }
  return frames;
}

}  // namespace

TEST(WaitCursor, SpinsThroughTheSevenFramesAndWraps) {
  WaitCursor shown(true);
  EXPECT_EQ(spin(shown, std::vector<int>(9, 1)), (std::vector<short>{200, 201, 202, 203, 204, 205, 206, 200, 201}));
  WaitCursor backwards(true);
  // A direction of 0 steps back like a negative one, from 205 to 204.
  EXPECT_EQ(spin(backwards, {-1, -1, -1, 0}), (std::vector<short>{200, 206, 205, 204}));
  WaitCursor hidden(false);
  EXPECT_EQ(hidden.shownFrame(), 0);
  EXPECT_EQ(spin(hidden, {5, 5}), (std::vector<short>{200, 201}));
}
