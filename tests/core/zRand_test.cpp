#include "core/zRand.h"

#include <gtest/gtest.h>

#include <climits>

// The values are the ones stored scenes were made with; the result is the double
// mj * 1e-9 turned into a float.
TEST(zRand, NonZeroSeedsGiveFixedValues) {
  struct Case {
    long seed;
    long mj;
  } cases[] = {{1, 769620352}, {-1, 769620352}, {2, 5316854}, {12345, 207241040}};
  for (const Case& c : cases) EXPECT_EQ(zRand(c.seed), float(c.mj * 1e-9)) << c.seed;
}

TEST(zRand, SeedZeroContinuesFromTheFirstSixDecimals) {
  zRand(1);  // continuation 769620
  float next = zRand(0);
  EXPECT_EQ(next, float(275793090 * 1e-9));
  float after = zRand(0);  // seeded with 275793
  EXPECT_EQ(after, zRand(275793));
  zRand(1);
  float continued = zRand(0);
  EXPECT_EQ(continued, zRand(769620));
}

TEST(zRand, ExtremeSeedsStayInRange) {
  for (long seed : {long(INT_MAX), long(INT_MIN), long(INT_MIN) + 1, 1985680250L, -1985680250L, LONG_MAX}) {
    float r = zRand(seed);
    EXPECT_GE(r, 0.0f) << seed;
    EXPECT_LE(r, 1.0f) << seed;
    EXPECT_EQ(r, zRand(seed)) << seed;  // reproducible
  }
}
