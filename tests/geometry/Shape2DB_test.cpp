/*
 * Checks the arc position u of a Shape2DB polyline in both directions, from a position to u and
 * from u back to a position, where u is the share of the element's length from 0 at its first
 * point to 1 at its last. addLine stores the points, refreshes the length before a test queries
 * it, and returns the element index that the queries take. Queries that fail are checked twice
 * over: they return -1, and u, xy and the span list keep what they held.
 */
#include "geometry/Shape2DB.h"

#include <gtest/gtest.h>

namespace {

// A line element through the given points, normals pointing left.
int addLine(Shape2DB& db, std::initializer_list<Vector2> pts, int type = Geo2Interface::kLine) {
  // One index list serves vertices, normals and texture vertices alike: each point adds one of
  // each, so the three tables grow in step and share their indices.
  qrArrayClass<int> idx;
  for (const Vector2& p : pts) {
    idx.add(db.addVertex(p));
    db.addNormal(Vector2(0, 2));
    db.addTextureVertex(Vector2());
  }
  const int e = db.addElement(type, 0, idx.count, idx.data, idx.count, idx.data, idx.count, idx.data);
  db.elemUpdateArclen(e);
  return e;
}

}  // namespace

TEST(Shape2DB, NearestPointAndArcPosition) {
  Shape2DB db;
  const int e = addLine(db, {{0, 0}, {10, 0}, {10, 10}});
  EXPECT_DOUBLE_EQ(db.elements[e].length, 20);
  double u = -1;
  EXPECT_EQ(db.elemXYtoU(e, Vector2(10, 2), &u), 0);
  // 10 along the first segment and 2 up the second, of 20: 12 / 20.
  EXPECT_DOUBLE_EQ(u, 0.6);
  Vector2 xy, ij;
  EXPECT_EQ(db.elemXYtoXYIJ(e, Vector2(12, 2), &xy, &ij), 0);
  EXPECT_EQ(xy, Vector2(10, 2));
  EXPECT_EQ(ij, Vector2(0, 1));
  // Equally near both segments: the earlier one wins.
  EXPECT_EQ(db.elemXYtoU(e, Vector2(11, -1), &u), 0);
  EXPECT_DOUBLE_EQ(u, 0.5);

  EXPECT_EQ(db.elemUtoXYIJ(e, 0.25, &xy, &ij), 0);
  EXPECT_EQ(xy, Vector2(5, 0));
  EXPECT_EQ(db.elemUtoXYIJ(e, 1.5, &xy, &ij), 0);
  EXPECT_EQ(xy, Vector2(10, 10));
  EXPECT_EQ(db.elementBounds(e), Bounds2(0, 0, 10, 10));
}

TEST(Shape2DB, Spans) {
  Shape2DB db;
  const int e = addLine(db, {{0, 0}, {10, 0}, {10, 10}});
  qrArrayClass<Vector2> out;
  EXPECT_EQ(db.elemSpan(e, 0.25, 0.75, out), 0);
  // The span runs from 5 to 15 of 20, so the corner at 10 falls between its two ends.
  ASSERT_EQ(out.count, 3);
  EXPECT_EQ(out[0], Vector2(5, 0));
  EXPECT_EQ(out[1], Vector2(10, 0));
  EXPECT_EQ(out[2], Vector2(10, 5));
  out.count = 0;
  EXPECT_EQ(db.elemSpan(e, 0, 1, out), 0);
  ASSERT_EQ(out.count, 3);
  EXPECT_EQ(out[2], Vector2(10, 10));
}

TEST(Shape2DB, PointElementsAndBadIndicesAnswerMinusOne) {
  Shape2DB db;
  const int p = addLine(db, {{3, 3}}, Geo2Interface::kPoint);
  double u = 7;
  Vector2 xy(9, 9), ij(9, 9);
  qrArrayClass<Vector2> out;
  EXPECT_EQ(db.elemXYtoU(p, Vector2(), &u), -1);
  EXPECT_EQ(db.elemXYtoXYIJ(p, Vector2(), &xy, &ij), -1);
  EXPECT_EQ(db.elemUtoXYIJ(p, 0.5, &xy, &ij), -1);
  EXPECT_EQ(db.elemSpan(p, 0, 1, out), -1);
  EXPECT_EQ(db.elemUtoXYIJ(5, 0.5, &xy, &ij), -1);
  EXPECT_EQ(db.elemSpan(-1, 0, 1, out), -1);
  EXPECT_EQ(u, 7);
  EXPECT_EQ(xy, Vector2(9, 9));
  EXPECT_EQ(out.count, 0);
  // An element of no length answers its start, not NaN.
  const int z = addLine(db, {{1, 1}, {1, 1}});
  EXPECT_EQ(db.elemXYtoU(z, Vector2(5, 5), &u), 0);
  EXPECT_EQ(u, 0);
}

TEST(Shape2DB, Point2LineAndReset) {
  double t = -1;
  // The foot would be clamped to b, about 0.99 away; the expected 1 is the distance to a.
  EXPECT_DOUBLE_EQ(point2Line(Vector2(0, 1), Vector2(0, 0), Vector2(0.01, 0.01), &t), 1);
  EXPECT_EQ(t, 0);  // shorter than sqrt(0.001): measured to a only
  EXPECT_DOUBLE_EQ(point2Line(Vector2(5, 3), Vector2(0, 0), Vector2(10, 0), &t), 3);
  EXPECT_DOUBLE_EQ(t, 0.5);
  Shape2DB db;
  addLine(db, {{0, 0}, {1, 0}});
  db.reset();
  EXPECT_EQ(db.elementCount() + db.vertexCount() + db.normalCount() + db.textureVertexCount(), 0);
}
