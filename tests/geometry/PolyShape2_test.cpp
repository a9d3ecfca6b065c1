#include "geometry/PolyShape2.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "OutlineTestSupport.h"
#include "core/Diagnostics.h"
#include "tests/support/TestPaths.h"

using namespace outline_test;

namespace {

Loop square(double x0, double y0, double size, bool clockwise) {
  Loop l = {{x0, y0}, {x0 + size, y0}, {x0 + size, y0 + size}, {x0, y0 + size}};
  if (clockwise) std::reverse(l.begin(), l.end());
  return l;
}

}  // namespace

TEST(PolyShape2, AddLoopLinksACycle) {
  PolyShape2 shape;
  addLoops(shape, {square(0, 0, 1, false), {}});
  ASSERT_EQ(shape.prec.count, 4);
  EXPECT_EQ(shape.prec[3].next, 0);
  EXPECT_EQ(shape.seconds.count, shape.points.count);  // padded with zeros
  EXPECT_EQ(shape.orientation(0), 0);
  shape.reverseLoop(2);
  EXPECT_EQ(shape.orientation(0), 1);
  shape.reverseLoop(0);
  EXPECT_EQ(shape.prec[0].next, 1);
  EXPECT_EQ(shape.whoPointsTo(0), 3);
  EXPECT_EQ(shape.whoPointsTo(17), -1);
}

TEST(PolyShape2, LoopContainsPointCountsLowerEndsOnly) {
  PolyShape2 shape;
  addLoops(shape, {{{0, 0}, {4, 0}, {4, 4}, {2, 2}, {0, 4}}});
  const int probes[][2] = {{1, 1}, {2, 3}, {5, 1}};
  const int expected[] = {1, 0, 0};
  for (int k = 0; k < 3; ++k) {
    qrArrayClass<Vector2> p;
    p.add(Vector2(probes[k][0], probes[k][1]));
    PolyShape2 s = shape;
    s.points.add(p[0]);
    EXPECT_EQ(s.loopContainsPoint(0, s.points.count - 1), expected[k]) << k;
  }
  // A point level with the inner corner (2, 2): each edge counts once.
  PolyShape2 s = shape;
  s.points.add(Vector2(1, 2));
  EXPECT_EQ(s.loopContainsPoint(0, s.points.count - 1), 1);
}

TEST(PolyShape2, OrientHolesAtAnyDepth) {
  PolyShape2 shape;
  addLoops(shape, {square(0, 0, 10, true), square(1, 1, 8, false), square(2, 2, 6, true), square(3, 3, 4, false),
                   square(20, 0, 2, true)});
  qrArrayClass<int> starts, depths;
  shape.orientHoles(starts, depths);
  ASSERT_EQ(starts.count, 5);
  const int expectDepth[] = {0, 1, 2, 3, 0};
  for (int m = 0; m < 5; ++m) {
    EXPECT_EQ(depths[m], expectDepth[m]);
    EXPECT_EQ(shape.orientation(starts[m]), expectDepth[m] % 2) << m;
    EXPECT_EQ(starts[m], 4 * m);
  }
  PolyShape2 again;
  addLoops(again, {square(0, 0, 10, true), square(1, 1, 8, false)});
  again.orientHoles();
  EXPECT_EQ(again.orientation(0), 0);
  EXPECT_EQ(again.orientation(4), 1);
}

TEST(PolyShape2, BrokenLinksNeverHangAWalk) {
  PolyShape2 shape;
  addLoops(shape, {square(0, 0, 1, false)});
  // A chain that runs into the loop, and a link pointing off the list.
  shape.prec[0].next = 1;
  PointRecord tail;
  tail.vertexID = 0;
  tail.next = 2;
  shape.prec.add(tail);
  PointRecord wild;
  wild.vertexID = 1;
  wild.next = 999;
  shape.prec.add(wild);
  EXPECT_EQ(shape.orientation(4), 0);
  shape.reverseLoop(4);
  EXPECT_EQ(shape.loopContainsPoint(4, 0), 0);
  qrArrayClass<int> starts, depths;
  shape.orientHoles(starts, depths);
  shape.compress();
  for (int i = 0; i < shape.prec.count; ++i) EXPECT_LT(shape.prec[i].next, shape.prec.count);
}

TEST(PolyShape2, CompressCopiesPointsPerLink) {
  PolyShape2 shape;
  addLoops(shape, {{{0, 0}, {1, 0}, {1, 1}}});
  shape.prec[2].vertexID = 0;  // two links share point 0
  shape.compress();
  ASSERT_EQ(shape.prec.count, 3);
  EXPECT_EQ(shape.points.count, 3);
  EXPECT_EQ(shape.prec[0].vertexID, 2);  // remapped to the copy made for the last link
  EXPECT_EQ(shape.prec[2].vertexID, 2);
  EXPECT_EQ(shape.prec[2].next, 0);

  PolyShape2 gaps;
  addLoops(gaps, {square(0, 0, 1, false), square(5, 5, 1, false)});
  for (int i = 0; i < 4; ++i) gaps.prec[i].vertexID = -1;
  gaps.seconds.count = 3;  // out of step: dropped
  gaps.compress();
  EXPECT_EQ(gaps.prec.count, 4);
  EXPECT_EQ(gaps.prec[3].next, 0);
  EXPECT_EQ(gaps.seconds.count, 0);
  EXPECT_EQ(gaps.points[0], Vector2(5, 5));
}

TEST(PolyShape2, WeldMergesNearPointsAndDropsEmptyEdges) {
  PolyShape2 shape;
  addLoops(shape, {{{0, 0}, {0.0005, 0}, {1, 0}, {1, 1}, {1, 1}, {0, 1}}, {{5, 5}, {5.0001, 5}}});
  PolyShape2 untouched = shape;
  untouched.weld(0.001, 0.5);
  EXPECT_EQ(loopsOf(untouched).size(), 2u);
  shape.weld(0.001, 0);
  const Loops loops = loopsOf(shape);
  ASSERT_EQ(loops.size(), 1u);  // the two-point loop collapsed into nothing
  EXPECT_EQ(loops[0].size(), 4u);
  EXPECT_TRUE(allLinksOnClosedLoops(shape));
}

// Dropping empty edges takes one pass over the links, whatever they hold
// (links sharing a next, chains running into loops, links off the list,
// runs of one point, loops of one point): a second pass, which the weld's
// report still makes, finds nothing, and no live link is left whose next is
// live at its own point. (The union's passes make only the one.)
TEST(PolyShape2, EmptyEdgesGoInOnePass) {
  std::mt19937 rng(11);
  for (int round = 0; round < 300; ++round) {
    PolyShape2 shape;
    const int pointCount = 1 + static_cast<int>(rng() % 6), links = 1 + static_cast<int>(rng() % 40);
    for (int v = 0; v < pointCount; ++v) shape.points.add(Vector2(3.0 * v, 7.0 * (v % 2)));
    for (int i = 0; i < links; ++i) {
      PointRecord r;
      r.vertexID = rng() % 8 == 0 ? -1 : static_cast<int>(rng() % pointCount);
      // Mostly the next link, else anywhere on the list, off it, or none.
      const unsigned pick = rng() % 10;
      r.next = pick < 6 ? (i + 1) % links : (pick < 8 ? static_cast<int>(rng() % links) : (pick < 9 ? links + 3 : -1));
      shape.prec.add(r);
    }
    DiagnosticsCapture capture;
    {
      // (Debug messages on for the weld alone, however it ends.)
      struct DebugOn {
        const bool was = Diagnostics::debugEnabled();
        DebugOn() { Diagnostics::setDebugEnabled(true); }
        ~DebugOn() { Diagnostics::setDebugEnabled(was); }
      } debugOn;
      shape.weld(0.001, 0);
    }
    std::vector<std::string> passes;
    for (const std::string& m : capture.messages())
      if (m.find("duplicate vertices") != std::string::npos) passes.push_back(m);
    ASSERT_FALSE(passes.empty()) << "round " << round;
    ASSERT_LE(passes.size(), 2u) << "round " << round << ": " << passes.back();
    if (passes.size() == 2) {
      EXPECT_EQ(passes[1], "0 duplicate vertices.") << "round " << round;
    }
    for (int i = 0; i < shape.prec.count; ++i) {
      if (!shape.isLive(i)) continue;
      const int n = shape.prec[i].next;
      EXPECT_FALSE(shape.isLive(n) && shape.prec[n].vertexID == shape.prec[i].vertexID)
          << "round " << round << ": link " << i << " and its next hold one point";
    }
  }
}

TEST(PolyShape2, RemoveColinearPoints) {
  PolyShape2 shape;
  addLoops(shape, {{{0, 0}, {1, 0.0005}, {2, 0}, {2, 2}}, {{5, 0}, {6, 0.0002}, {7, 0}}});
  shape.removeColinearPoints(0.001);
  const Loops loops = loopsOf(shape);
  ASSERT_EQ(loops.size(), 1u);
  EXPECT_EQ(loops[0].size(), 3u);
}

TEST(PolyShape2, RemoveColinearPointsKeepsWhereLoopsTouch) {
  // A square whose bottom edge runs through (1, -0.0004), where a hole's
  // corner touches it: the point is one point of both loops, and stays in
  // the square however straight the edge runs through it.
  PolyShape2 shape;
  addLoops(shape, {{{0, 0}, {1, -0.0004}, {2, 0}, {2, 2}, {0, 2}}, {{1.5, 1}, {0.5, 1}}});
  shape.prec[6].next = shape.addLink(1, 5);  // the hole's third corner is the square's point
  shape.removeColinearPoints(0.001);
  const Loops loops = loopsOf(shape);
  ASSERT_EQ(loops.size(), 2u);
  EXPECT_EQ(loops[0].size(), 5u);
  EXPECT_EQ(loops[1].size(), 3u);
}

TEST(PolyShape2, NudgeMovesOnlyPointsOnOtherEdges) {
  PolyShape2 shape;
  addLoops(shape, {square(0, 0, 2, false), {{1, 0.0004}, {1.5, -1}, {3, -1}}, {{5, 5}, {6, 5}, {6, 6}}});
  const PolyShape2 before = shape;
  shape.nudgeColinearPoints(0.001);
  const Vector2 moved = shape.points[4];
  EXPECT_NE(moved, before.points[4]);
  for (int v = 5; v < shape.points.count; ++v) EXPECT_EQ(shape.points[v], before.points[v]) << v;
  // Every move is below epsilon per axis; after the passes nothing lies on another edge.
  EXPECT_LT(std::fabs(moved.x - 1), 0.001 * PolyShape2::kMaxPasses);
}

TEST(PolyShape2, BreakIntersectionsAndLevels) {
  PolyShape2 shape;
  addLoops(shape, {square(0, 0, 2, false), square(1, 1, 2, false)});
  shape.breakIntersections();
  EXPECT_EQ(shape.points.count, 10);  // the crossings (2, 1) and (1, 2)
  EXPECT_EQ(shape.prec.count, 12);
  EXPECT_TRUE(allLinksOnClosedLoops(shape));
  qrArrayClass<int> levels;
  shape.findPrecLevels(levels);
  int outline = 0;
  for (int i = 0; i < levels.count; ++i) outline += levels[i] == 0;
  EXPECT_EQ(outline, 8);  // the edges of the union's outline; the four inner ones are not
}

TEST(PolyShape2, DebugWritesPointsAndEdges) {
  PolyShape2 shape;
  addLoops(shape, {{{0, 0}, {1, 0}, {0, 1}}});
  const std::string path = std::string(HALVOREN_TEST_TMP) + "/polyshape_debug.obj";
  EXPECT_EQ(shape.debug(path.c_str()), 0);
  std::FILE* f = std::fopen(path.c_str(), "r");
  ASSERT_NE(f, nullptr);
  char line[128];
  int vertices = 0, edges = 0;
  while (std::fgets(line, sizeof line, f)) {
    vertices += line[0] == 'v';
    edges += line[0] == 'l';
  }
  std::fclose(f);
  EXPECT_EQ(vertices, 3);
  EXPECT_EQ(edges, 3);
}

TEST(PolyShape2, HostileLoopsThroughEveryOperation) {
  // Repeated points, collinear runs, NaN, infinite and huge coordinates,
  // loops of one or two points: every operation ends, and the union and
  // the extraction leave only closed loops and finite convex pieces.
  const double specials[] = {0,
                             1,
                             -1,
                             1e-9,
                             1e9,
                             -1e9,
                             1e300,
                             std::numeric_limits<double>::quiet_NaN(),
                             std::numeric_limits<double>::infinity(),
                             0.0005,
                             0.001};
  std::mt19937 rng(42);
  for (int round = 0; round < 200; ++round) {
    Loops loops;
    const int n = static_cast<int>(rng() % 5);
    for (int l = 0; l < n; ++l) {
      Loop loop;
      const int m = static_cast<int>(rng() % 12);
      for (int k = 0; k < m; ++k) {
        const int kind = static_cast<int>(rng() % 10);
        if (kind == 0)
          loop.push_back(Vector2(specials[rng() % 11], specials[rng() % 11]));
        else if (kind < 4 && !loop.empty())
          loop.push_back(Vector2(loop[rng() % loop.size()].x, loop[rng() % loop.size()].y));
        else if (kind < 6)
          loop.push_back(Vector2(rng() % 5, rng() % 5));
        else
          loop.push_back(Vector2((rng() % 100000) / 1000.0, (rng() % 100000) / 1000.0));
      }
      loops.push_back(loop);
    }
    PolyShape2 shape;
    addLoops(shape, loops);
    qrArrayClass<int> starts, depths;
    shape.orientHoles(starts, depths);
    switch (rng() % 4) {
      case 0:
        shape.findUnionShape();
        EXPECT_TRUE(allLinksOnClosedLoops(shape)) << round;
        shape.spikeBuster(30, 0.5);
        break;
      case 1:
        shape.findUnionShape();
        shape.weld(0.001, 0);
        shape.tile(Vector2(1.5, 2.5), Vector2(0, 0), static_cast<int>(rng() % 2));
        break;
      case 2: {
        shape.nudgeColinearPoints(0.001);
        shape.breakIntersections();
        qrArrayClass<int> levels;
        shape.findPrecLevels(levels);
        break;
      }
      default: shape.removeColinearPoints(0.001); shape.cut(Line2(Vector2(1, 0), Vector2(1, 1)));
    }
    qrArrayClass<qrArrayClass<int>> pieces;
    shape.extractConvexPieces(3 + static_cast<int>(rng() % 5), pieces);
    for (int p = 0; p < pieces.count; ++p)
      for (int k = 0; k < pieces[p].count; ++k) {
        const Vector2& v = shape.points[pieces[p][k]];
        EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y)) << round;
      }
  }
}
