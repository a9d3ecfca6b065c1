// The capsules of wireframe and hidden-line edges.
#include <gtest/gtest.h>

#include "render/software/EdgeLine.h"

TEST(EdgeLine, ContainsTheBandAndTheRoundEnds) {
  // The ends differ in z too, yet the length is 10: only x and y count.
  const EdgeLine line(Vector3(0, 0, 1), Vector3(10, 0, 5), 1.5);
  EXPECT_DOUBLE_EQ(line.length, 10);
  EXPECT_EQ(line.normal, Vector2(0, 1));
  const struct {
    double x, y;
    bool inside;
  } cases[] = {
      {5, 0, true},     {5, 1.5, true},  {5, -1.6, false}, {-1, 1, true},     // within 1.5 of the first end
      {-1.2, 1, false}, {11, -1, true},  {11.2, 1, false}, {-1.6, 0, false},  // past the round end
      {10, 1.5, true},  {0, -1.5, true},
  };
  // A distance of exactly 1.5 is inside. Round ends take (-1, 1), 1.41 from the first end, but not
  // (-1.2, 1), 1.56 away.
  for (const auto& c : cases) EXPECT_EQ(line.contains(c.x, c.y), c.inside) << c.x << "," << c.y;
}

TEST(EdgeLine, AnEdgeOfNoLengthCoversOnlyARoundDot) {
  const EdgeLine dot(Vector3(3, 3, 1), Vector3(3, 3, 9), 1.0);
  EXPECT_EQ(dot.length, 0);
  EXPECT_TRUE(dot.contains(3.5, 3.5));
  // Each offset is 0.9, under the radius, but the distance is 1.27: a square dot would fail here.
  EXPECT_FALSE(dot.contains(3.9, 3.9));
}

TEST(EdgeLine, ExcludesPolygonsWhollyToOneSide) {
  const EdgeLine line(Vector3(0, 0, 0), Vector3(10, 0, 0), 1.0);
  const Vector2 above[3] = {{0, 2}, {10, 3}, {5, 9}};
  const Vector2 crossing[3] = {{0, -5}, {10, 3}, {5, 9}};
  // Its y spans the band, from -5 to 9; its least x, 12, lies past the round end's reach of 11.
  const Vector2 beyond[3] = {{12, -5}, {13, 3}, {15, 9}};
  EXPECT_TRUE(line.excludes(3, above));
  EXPECT_FALSE(line.excludes(3, crossing));
  EXPECT_TRUE(line.excludes(3, beyond));
}
