// Sampling bevel paths and sweeping loops along them.
#include "scene/BevelSweep.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

qrArrayClass<Vector2> points(std::initializer_list<Vector2> list) {
  qrArrayClass<Vector2> out;
  for (const Vector2& p : list) out.add(p);
  return out;
}

CompCurveProperty intervals(std::initializer_list<MaterialInterval> list) {
  qrArrayClass<MaterialInterval> l;
  for (const MaterialInterval& m : list) l.add(m);
  return CompCurveProperty(0, l);
}

// A 10 x 10 square swept along one path, 20 deep.
void sweepSquare(const BuildPath& path, ObjDB& mesh) {
  qrArrayClass<BuildPath> paths;
  paths.add(path);
  SweepSettings sweep;
  sweep.depth = 20;
  sweepLoop(points({{0, 0}, {10, 0}, {10, 10}, {0, 10}}), 0, paths, sweep, mesh);
}

// One path 20 deep that moves a loop 2 in at half the depth and back.
qrArrayClass<BuildPath> chamferTo2() {
  BuildPath path;
  EXPECT_EQ(samplePath(points({{0, 0}, {-10, 50}, {0, 100}}), false, nullptr, PathSampling(), path),
            PathOutcome::kSampled);
  qrArrayClass<BuildPath> paths;
  paths.add(path);
  return paths;
}

TEST(BevelPaths, IntervalsSplitTheSamplesWhereTheyMeet) {
  BuildPath path;
  const CompCurveProperty halves = intervals({{0, 0.5, 0}, {0.5, 1, 2}});
  ASSERT_EQ(samplePath(points({{0, 0}, {0, 100}}), false, &halves, PathSampling(), path), PathOutcome::kSampled);
  ASSERT_EQ(path.samples.count, 3);
  EXPECT_EQ(path.samples.data[1], Vector2(0, 0.5));
  EXPECT_DOUBLE_EQ(path.vCoords.data[1], 0.5);
  EXPECT_EQ(path.mtlIndexes.data[0], 0);
  EXPECT_EQ(path.mtlIndexes.data[1], 2);
  EXPECT_EQ(path.mtlIndexes.data[2], 2);
  const CompCurveProperty shortList = intervals({{0, 0.9, 0}});
  EXPECT_EQ(samplePath(points({{0, 0}, {0, 100}}), false, &shortList, PathSampling(), path),
            PathOutcome::kOutrunsIntervals);
  EXPECT_EQ(samplePath(points({{3, 3}, {3, 3}}), false, nullptr, PathSampling(), path), PathOutcome::kZeroLength);
}

TEST(BevelPaths, EdgeMeshingAndFlatEndsAddSamples) {
  BuildPath path;
  PathSampling s;
  s.depth = 12;
  s.meshingOn = true;
  s.edgeMeshing = 5;  // the segment is 12 units long in model space
  ASSERT_EQ(samplePath(points({{0, 0}, {0, 100}}), false, nullptr, s, path), PathOutcome::kSampled);
  ASSERT_EQ(path.samples.count, 4);
  EXPECT_NEAR(path.samples.data[1].y, 1.0 / 3, 1e-12);
  PathSampling flat;
  flat.flatStart = true;
  ASSERT_EQ(samplePath(points({{0, 0}, {10, 0}, {10, 100}}), false, nullptr, flat, path), PathOutcome::kSampled);
  ASSERT_EQ(path.samples.count, 4);
  EXPECT_EQ(path.samples.data[1], Vector2(0.01, 0));
}

TEST(BevelSweep, AClosedPathReusesItsFirstRing) {
  // A closed path whose closing edge runs on in the direction of its first:
  // the last ring lies on the first and heads on the same way.
  BuildPath path;
  ASSERT_EQ(samplePath(points({{0, 0}, {10, 0}, {10, 10}, {-10, 0}}), true, nullptr, PathSampling(), path),
            PathOutcome::kSampled);
  ObjDB mesh;
  sweepSquare(path, mesh);
  const int n = 4, rings = path.samples.count;
  ASSERT_EQ(mesh.vertices.count, n * rings);
  // The last ring's own vertices are referenced by no band.
  for (int e = 0; e < mesh.elementCount(); ++e)
    for (int k = 0; k < mesh.elements.data[e].count; ++k) EXPECT_LT(mesh.elements.data[e].vertices[k], n * (rings - 1));
  EXPECT_EQ(mesh.elementCount(), n * (rings - 1));
}

TEST(BevelSweep, APlainWallMakesTwoRingsWithOutwardNormals) {
  BuildPath path;
  ASSERT_EQ(samplePath(points({{0, 0}, {0, 100}}), false, nullptr, PathSampling(), path), PathOutcome::kSampled);
  ObjDB mesh;
  sweepSquare(path, mesh);
  ASSERT_EQ(mesh.vertices.count, 8);
  EXPECT_EQ(mesh.vertices.data[0].z, 10);
  EXPECT_EQ(mesh.vertices.data[4].z, -10);
  EXPECT_NEAR(mesh.normals.data[1].x, std::sqrt(0.5), 1e-12);
  EXPECT_NEAR(mesh.normals.data[1].y, -std::sqrt(0.5), 1e-12);
  EXPECT_EQ(mesh.textureVertices.data[0].y, 1);
  EXPECT_EQ(mesh.textureVertices.data[5].y, 0);
  EXPECT_EQ(mesh.textureVertices.data[4].x, 1);  // the seam
  EXPECT_EQ(mesh.elementCount(), 4);
}

TEST(BevelSweep, GridPointsTakeTheirPlaceOnEveryRing) {
  // An inward chamfer: the ring 2 in is the square 2 to 8; a grid point a
  // quarter of the way along the bottom edge lies a quarter of the way along
  // every ring's bottom edge.
  const qrArrayClass<BuildPath> paths = chamferTo2();
  SweepSettings sweep;
  sweep.depth = 20;
  EdgeInserts inserts;
  inserts.edge.add(0);
  inserts.t.add(0.25);
  inserts.at.add(Vector2(2.5, 0));
  ObjDB plain, meshed;
  const qrArrayClass<Vector2> square = points({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  sweepLoop(square, 0, paths, sweep, plain);
  sweepLoop(square, 0, paths, sweep, meshed, &inserts);
  ASSERT_EQ(meshed.vertices.count, 5 * 3);
  EXPECT_EQ(meshed.vertices.data[1], Vector3(2.5, 0, 10));  // the loop's own point
  EXPECT_EQ(meshed.vertices.data[6], Vector3(3.5, 2, 0));   // a quarter of the way from (2, 2) to (8, 2)
  // The other points are where the sweep without the grid put them.
  for (int ring = 0; ring < 3; ++ring)
    for (int j = 0; j < 4; ++j)
      EXPECT_EQ(meshed.vertices.data[ring * 5 + (j == 0 ? 0 : j + 1)], plain.vertices.data[ring * 4 + j]);
}

TEST(BevelSweep, RingPointsThatDrawTogetherAreOne) {
  // A trapezoid whose short top edge an inset of 2 shrinks to 2e-5: the
  // ring's two top points become one, and the bands at that edge are
  // triangles.
  const qrArrayClass<BuildPath> paths = chamferTo2();
  SweepSettings sweep;
  sweep.depth = 20;
  // 45-degree sides: the top edge loses 2 (sqrt 2 - 1) at each end.
  const double top = 2 * 2 * (std::sqrt(2.0) - 1) + 2e-5;
  const qrArrayClass<Vector2> trapezoid =
      points({{10 - top / 2 - 8, 0}, {10 + top / 2 + 8, 0}, {10 + top / 2, 8}, {10 - top / 2, 8}});
  ObjDB apart, one;
  sweepLoop(trapezoid, 0, paths, sweep, apart);
  sweep.samePoint = 1e-4;
  sweepLoop(trapezoid, 0, paths, sweep, one);
  EXPECT_NEAR(distance(apart.vertices.data[6], apart.vertices.data[7]), 2e-5, 1e-9);
  EXPECT_EQ(one.vertices.data[6], one.vertices.data[7]);
  ASSERT_EQ(one.elementCount(), apart.elementCount());
  EXPECT_EQ(apart.elements.data[2].count, 4);
  EXPECT_EQ(one.elements.data[2].count, 3);
  EXPECT_EQ(one.elements.data[6].count, 3);
  // The loop itself (the rings not moved off it) keeps every point.
  EXPECT_EQ(one.vertices.data[2], apart.vertices.data[2]);
  EXPECT_EQ(one.vertices.data[3], apart.vertices.data[3]);
}

}  // namespace
