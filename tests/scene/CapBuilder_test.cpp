// The caps of a meshed face: grid crossings put in before the tiling, and
// cells that close up with each other.
#include "scene/CapBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "tests/scene/ClosedSolid.h"

namespace {

PolyShape2 squareShape(double lo, double hi) {
  PolyShape2 shape;
  qrArrayClass<Vector2> pts, normals;
  for (Vector2 p : {Vector2(lo, lo), Vector2(hi, lo), Vector2(hi, hi), Vector2(lo, hi)}) {
    pts.add(p);
    normals.add(Vector2());
  }
  shape.addLoop(pts, normals);
  return shape;
}

TEST(CapBuilder, GridCrossingsNearALongEdgesEndGetTheirOwnPoints) {
  // The line x = 0 crosses the bottom edge 0.03 from its start, less than a
  // thousandth of the edge's length: the tiling's cut alone would move that
  // crossing onto the corner.
  PolyShape2 shape = squareShape(-0.03, 40.03);
  ASSERT_EQ(crackAtGrid(shape, Vector2(3, 4)), 0);
  int onLines = 0;
  for (int v = 4; v < shape.points.count; ++v) {
    const Vector2& p = shape.points.data[v];
    const bool onX = std::fmod(p.x, 3) == 0, onY = std::fmod(p.y, 4) == 0;
    EXPECT_TRUE(onX || onY) << p.x << " " << p.y;
    onLines += onX || onY;
  }
  // 14 lines of x (0 to 39) and 11 of y (0 to 40), each crossing two edges.
  EXPECT_EQ(onLines, 2 * 14 + 2 * 11);
  // A crossing within the engine's tolerance of a corner adds nothing.
  PolyShape2 tight = squareShape(-0.0005, 10);
  crackAtGrid(tight, Vector2(20, 20));
  EXPECT_EQ(tight.points.count, 4);
}

TEST(CapBuilder, MeshedCapsCoverTheFaceCellByCell) {
  PolyShape2 shape = squareShape(-0.03, 40.03);
  crackAtGrid(shape, Vector2(3, 4));
  shape.tile(Vector2(3, 4), Vector2(0, 0), 0);
  CapSettings settings;
  settings.meshingOn = true;
  settings.tileSize = Vector2(3, 4);
  ObjDB mesh;
  ASSERT_EQ(placeFaces(shape, 2, settings, mesh), 0);
  double front = 0;
  for (int e = 0; e < mesh.elementCount(); ++e) {
    const ObjElement& el = mesh.elements.data[e];
    if (mesh.vertices.data[el.vertices[0]].z < 0) continue;
    for (int k = 0; k < el.count; ++k) {
      const Vector3 &a = mesh.vertices.data[el.vertices[k]], &b = mesh.vertices.data[el.vertices[(k + 1) % el.count]];
      front += (a.x * b.y - b.x * a.y) / 2;
    }
  }
  EXPECT_NEAR(front, 40.06 * 40.06, 1e-9);
  // Cells meet edge to edge: front and back caps together are closed but for
  // the rim, where the bevel would join them.
  const auto faces = meshtest::weldedFaces(mesh, 1e-9);
  std::map<std::pair<int, int>, int> edges;
  for (const auto& f : faces)
    for (size_t k = 0; k < f.size(); ++k) ++edges[{f[k], f[(k + 1) % f.size()]}];
  int rim = 0;
  for (const auto& [edge, uses] : edges) {
    EXPECT_EQ(uses, 1);
    rim += edges.count({edge.second, edge.first}) == 0;
  }
  // The rim: 15 + 15 pieces of the bottom and top edges and 12 + 12 of the
  // sides (x lines 0 to 39, y lines 0 to 40), on both caps.
  EXPECT_EQ(rim, 2 * (15 + 15 + 12 + 12));
}

TEST(CapBuilder, PointsNearAGridLineMoveClearOfIt) {
  PolyShape2 shape;
  qrArrayClass<Vector2> pts, normals;
  // On a line, a hair to either side of one, near a corner, and far off.
  for (Vector2 p : {Vector2(0, 1), Vector2(3.0005, 1), Vector2(5.9995, 1), Vector2(9.001, 12.0015), Vector2(1, 2)}) {
    pts.add(p);
    normals.add(Vector2());
  }
  shape.addLoop(pts, normals);
  ASSERT_EQ(clearOfGrid(shape, Vector2(3, 4)), 0);
  const Vector2 expected[] = {{kGridClearance, 1},
                              {3 + kGridClearance, 1},
                              {6 - kGridClearance, 1},
                              {9 + kGridClearance, 12 + kGridClearance},
                              {1, 2}};
  for (int v = 0; v < 5; ++v) EXPECT_EQ(shape.points.data[v], expected[v]) << v;
}

TEST(CapBuilder, OnlyAnEdgeThroughAGridCornerHasAPointOnBoth) {
  qrArrayClass<GridCrossing> crossings;
  gridCrossings(Vector2(1, 1), Vector2(5, 5), Vector2(3, 3), crossings);
  ASSERT_EQ(crossings.count, 1);
  EXPECT_EQ(crossings.data[0].at, Vector2(3, 3));
  EXPECT_EQ(crossings.data[0].axis, kBothAxes);
  // Passing a hair beside the corner, it crosses each line apart.
  gridCrossings(Vector2(1, 1.0002), Vector2(5, 5.0002), Vector2(3, 3), crossings);
  ASSERT_EQ(crossings.count, 2);
  EXPECT_EQ(crossings.data[0].at.y, 3);
  EXPECT_EQ(crossings.data[1].at.x, 3);
}

}  // namespace

TEST(CapBuilder, AGridTooFineForItsFaceLeavesThatAxisUncut) {
  const struct {
    double size, lo, hi;
    bool cut;
  } cases[] = {
      {10, -25, 95, true},        // cells -3 .. 10
      {1, -1e300, 1e300, false},  // indices past any int
      {1e-6, 0, 1, false},        // a million cells
      {0, 0, 1, false},           // no tile size
  };
  for (const auto& c : cases) {
    const CapGrid grid(Vector2(c.size, c.size), c.lo, c.lo, c.hi, c.hi);
    EXPECT_EQ(grid.cx > 0, c.cut) << c.size << " " << c.hi;
    if (c.cut) {
      EXPECT_EQ(grid.i0, -3);
      EXPECT_EQ(grid.nx, 14);
      EXPECT_EQ(grid.cell(-25, -25), 1);
    } else {
      EXPECT_EQ(grid.nx, 1);
      EXPECT_EQ(grid.cell(0.5f, 0.5f), 1);
    }
  }
}
