// Scan conversion into sample fragment lists and the pixel coverage records
// built from them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <vector>

#include "render/software/Tile.h"
#include "tests/render/RenderTestFrame.h"

using rendertest::Frame;

namespace {

// The area of the unit pixel square at (px, py) on the side of the line
// through p along d where the cross product is positive.
double halfPlaneArea(int px, int py, Vector2 p, Vector2 d) {
  std::vector<Vector2> poly = {
      {double(px), double(py)}, {px + 1.0, double(py)}, {px + 1.0, py + 1.0}, {double(px), py + 1.0}};
  const auto side = [&](Vector2 q) { return d.x * (q.y - p.y) - d.y * (q.x - p.x); };
  std::vector<Vector2> out;
  for (std::size_t i = 0; i < poly.size(); ++i) {
    const Vector2 cur = poly[i], next = poly[(i + 1) % poly.size()];
    const double sc = side(cur), sn = side(next);
    if (sc >= 0) out.push_back(cur);
    if ((sc >= 0) != (sn >= 0)) out.push_back(cur + (next - cur) * (sc / (sc - sn)));
  }
  double area = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const Vector2 a = out[i], b = out[(i + 1) % out.size()];
    area += a.x * b.y - a.y * b.x;
  }
  return std::fabs(area) / 2;
}

// Sum of the coverage of every record of a pixel, walking next and behind.
double coverageSum(const PixelCoverage* r) {
  double sum = 0;
  std::vector<const PixelCoverage*> todo = {r};
  while (!todo.empty()) {
    const PixelCoverage* p = todo.back();
    todo.pop_back();
    if (!p) continue;
    sum += p->coverage;
    todo.push_back(p->next);
    todo.push_back(p->behind);
  }
  return sum;
}

// Renders every used tile and answers each pixel's summed coverage.
std::map<std::pair<int, int>, double> render(Frame& f) {
  std::map<std::pair<int, int>, double> out;
  for (int t = 0; t < f.visibility->tileCount(); ++t) {
    Tile* tile = f.visibility->getTile(t);
    const VWindow& w = tile->getPixelWindow();
    for (int y = w.y0; y <= w.y1; ++y)
      for (int x = w.x0; x <= w.x1; ++x)
        if (const PixelCoverage* r = tile->getPixelCoverage(x, y)) out[{x, y}] = coverageSum(r);
    f.visibility->removeTile(t);
  }
  return out;
}

int listLength(const SubPixelCoverage* f) {
  int n = 0;
  for (; f; f = f->next) ++n;
  return n;
}

}  // namespace

TEST(TileCoverage, AnEdgeCoversItsAnalyticAreaWithinTheSamplingError) {
  std::mt19937 random(19);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (int samples = 1; samples <= 5; ++samples)
    for (int trial = 0; trial < 6; ++trial) {
      Frame f(16, 12, samples);
      // A line through the frame; the triangle's other corners lie far away,
      // so inside the frame it is the half-plane left of the line.
      const Vector2 p(2 + 12 * unit(random), 2 + 8 * unit(random));
      const double angle = 6.2831853 * unit(random);
      const Vector2 d(std::cos(angle), std::sin(angle)), n(-d.y, d.x);
      ASSERT_TRUE(f.add(p - d * 1000, p + d * 1000, p + n * 1000 - d * 0.5, 10.0));
      const auto covered = render(f);
      const double tolerance = 1.0 / samples + 1e-9;
      for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 16; ++x) {
          const double area = halfPlaneArea(x, y, p, d);
          const auto it = covered.find({x, y});
          const double got = it == covered.end() ? 0.0 : it->second;
          EXPECT_NEAR(got, area, tolerance) << "samples " << samples << " pixel " << x << "," << y;
          if (area == 1.0) {
            EXPECT_EQ(got, 1.0) << "inside pixel " << x << "," << y;
          }
          if (area == 0.0) {
            EXPECT_TRUE(it == covered.end()) << "outside pixel " << x << "," << y;
          }
        }
    }
}

TEST(TileCoverage, TrianglesSharingAnEdgeCoverEachSampleOnce) {
  for (int samples = 1; samples <= 5; ++samples) {
    Frame f(10, 10, samples);
    // A square split along its diagonal, corners off the sample grid.
    const Vector2 a(1.3, 1.7), b(8.6, 1.2), c(8.9, 8.4), d(0.8, 8.8);
    ASSERT_TRUE(f.add(a, b, c, 10.0));
    ASSERT_TRUE(f.add(a, c, d, 10.0));
    Tile* tile = f.visibility->getTile(0);
    ASSERT_NE(tile, nullptr);
    for (int y = 0; y < 10 * samples; ++y)
      for (int x = 0; x < 10 * samples; ++x) EXPECT_LE(listLength(tile->fragmentsAt(x, y)), 1) << x << "," << y;
    // Pixels well inside are covered exactly once.
    for (int y = 3; y <= 6; ++y)
      for (int x = 3; x <= 6; ++x) {
        const PixelCoverage* r = tile->getPixelCoverage(x, y);
        ASSERT_NE(r, nullptr);
        EXPECT_DOUBLE_EQ(coverageSum(r), 1.0) << x << "," << y;
      }
  }
}

TEST(TileCoverage, ZeroAreaAndOffScreenTrianglesChangeNothing) {
  Frame f(8, 8, 3);
  EXPECT_FALSE(f.add(Vector2(1, 1), Vector2(4, 4), Vector2(7, 7), 10.0));       // collinear
  EXPECT_TRUE(f.add(Vector2(-30, 1), Vector2(-20, 1), Vector2(-25, 6), 10.0));  // left of the frame
  EXPECT_TRUE(f.add(Vector2(1, 20), Vector2(6, 20), Vector2(3, 30), 10.0));     // above it
  EXPECT_EQ(f.visibility->tileCount(), 0);

  // A sliver that passes the set-up still gives no fragment when it covers
  // no sample centre.
  TileSetup setup;
  setup.perspective = false;
  VWindow window;
  window.x1 = window.y1 = 23;
  Tile tile(&setup, window, 3);
  TileTriangle sliver;
  sliver.points[0] = Vector2(2.1, 2.1);
  sliver.points[1] = Vector2(20.2, 2.2);
  sliver.points[2] = Vector2(11.0, 2.3);
  sliver.yMin = 2.1;
  sliver.yMax = 2.3;
  sliver.depthCoefs = Vector3(0, 0, 10);
  tile.addTriangle(sliver);
  tile.renderTriangles();
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(tile.getPixelCoverage(x, y), nullptr);
}

TEST(TileCoverage, RowsFollowTheHalfOpenRuleAtVertices) {
  // An end point exactly on a row centre: not covered as the lower end of
  // its edges, covered as the upper end. A top at y = 0.3 covers no row.
  const struct {
    Vector2 a, b, c;
    int row;
    bool covered;
  } cases[] = {
      {{0, 2.5}, {8, 2.5}, {4, 7}, 2, false},
      {{0, 5.5}, {8, 5.5}, {4, 0}, 5, true},
      {{0, -5}, {8, -5}, {4, 0.3}, 0, false},
  };
  for (const auto& c : cases) {
    Frame f(8, 8, 1);
    ASSERT_TRUE(f.add(c.a, c.b, c.c, 10.0));
    bool any = false;
    if (f.visibility->tileCount() > 0) {
      Tile* tile = f.visibility->getTile(0);
      for (int x = 0; x < 8; ++x) any |= tile->fragmentsAt(x, c.row) != nullptr;
    }
    EXPECT_EQ(any, c.covered) << "row " << c.row;
  }
}

TEST(TileCoverage, SampleRowsAndColumnsRoundDownAsFloorDoes) {
  // Whole numbers, either side of them, of 0 and of the clamp's ends: the
  // rows and columns an edge covers come from these.
  const double below3 = std::nextafter(3.0, 0.0), aboveMinus3 = std::nextafter(-3.0, 0.0);
  const struct {
    double v;
    int floor;
  } cases[] = {
      {0.0, 0},
      {-0.0, 0},
      {0.5, 0},
      {-0.5, -1},
      {1e-300, 0},
      {-1e-300, -1},
      {3.0, 3},
      {below3, 2},
      {-3.0, -3},
      {aboveMinus3, -3},
      {-2.5, -3},
      {2.5, 2},
      {-7.999999, -8},
      {1e9, 1000000000},
      {-1e9, -1000000000},
      {1e9 - 0.5, 999999999},
      {-1e9 + 0.5, -1000000000},
      {-1e9 + 1.5, -999999999},
      {5e12, 1000000000},
      {-5e12, -1000000000},
  };
  for (const auto& c : cases) EXPECT_EQ(floorToInt(c.v), c.floor) << c.v;
}

TEST(TileCoverage, FramesAreCutIntoTilesColumnAfterColumn) {
  SceneX scene;
  auto* camera = new CameraX(&scene, "dflt_cam");
  RenderParams params;  // 640 x 480, 3 samples, tile area 10000
  Visibility v(&scene, params, camera, false);
  EXPECT_EQ(v.getSubWidth(), 1920);
  EXPECT_EQ(v.getSubHeight(), 1440);
  ASSERT_EQ(v.allTileCount(), 35);
  const VWindow& last = v.tileAt(34)->getWindow();
  EXPECT_EQ(last.x1 - last.x0 + 1, 120);
  EXPECT_EQ(last.y1 - last.y0 + 1, 240);
  const VWindow& second = v.tileAt(1)->getWindow();  // the second tile is above the first
  EXPECT_EQ(second.x0, 0);
  EXPECT_EQ(second.y0, 300);
  EXPECT_EQ(v.tileCount(), 0);  // nothing in the scene
}

TEST(TileCoverage, ATriangleCrossingTheNearPlaneIsFiledAsTwo) {
  Frame f(8, 8, 1, true);
  const double nearD = f.camera->nearClipDistance();
  const Vector3 a(-1, -1, -5), b(1, -1, -5), c(0, 1, -nearD / 2);
  const PlaneEq plane(a, b, c);
  Vector3 d, u, v;
  ASSERT_EQ(f.visibility->findDepthCoefs(plane.a, plane.b, plane.c, plane.d, &d), 0);
  int n = 0;
  Vector3 piece[4];
  f.visibility->nearClip(a, b, c, &n, piece);
  EXPECT_EQ(n, 4);
  for (int k = 0; k < n; ++k) EXPECT_GE(-piece[k].z, nearD - 1e-12);
  f.visibility->clipAndAddTriangle(a, b, c, plane.a, plane.b, plane.c, plane.d, Origins(), d, u, v);
  EXPECT_EQ(f.visibility->triangleCount(), 2);
  // A vertex exactly at the near distance counts as inside.
  f.visibility->nearClip(a, b, Vector3(0, 1, -nearD), &n, piece);
  EXPECT_EQ(n, 3);
}

namespace {

// A tile of one pixel with fragments put in by hand.
struct HandTile {
  TileSetup setup;
  Tile tile;
  explicit HandTile(int samples, double farDistance = 0.0)
      : setup{false, 1.0, farDistance}, tile(&setup, window(samples), samples) {
    tile.renderTriangles();
  }
  static VWindow window(int samples) {
    VWindow w;
    w.x1 = w.y1 = samples - 1;
    return w;
  }
  void put(int x, int y, int id, double depth, bool opaque, bool fading = false, int object = 0) {
    SubPixelCoverage f;
    f.id = id;
    f.depth = depth;
    f.opaque = opaque;
    f.fading = fading;
    f.objectIndex = object;
    tile.insertCoverage(x, y, f);
  }
  std::vector<int> ids(int x, int y) const {
    std::vector<int> out;
    for (const SubPixelCoverage* f = tile.fragmentsAt(x, y); f; f = f->next) out.push_back(f->id);
    return out;
  }
};

}  // namespace

TEST(TileCoverage, FragmentListsKeepWhatCanBeSeen) {
  {
    HandTile h(1);
    for (int k = 0; k < 4; ++k) h.put(0, 0, k, 10 + k, false);
    h.put(0, 0, 9, 5, true);  // opaque in front of four transparent ones
    EXPECT_EQ(h.ids(0, 0), std::vector<int>{9});
  }
  {
    HandTile h(1);
    h.put(0, 0, 1, 10, true);
    h.put(0, 0, 2, 20, false);  // behind an opaque head: dropped
    h.put(0, 0, 3, 5, false);   // transparent in front: kept
    EXPECT_EQ(h.ids(0, 0), (std::vector<int>{3, 1}));
    h.put(0, 0, 4, 7, true);  // opaque between: replaces everything behind it
    EXPECT_EQ(h.ids(0, 0), (std::vector<int>{3, 4}));
  }
  {
    // A fading object's back face behind its front face goes; another
    // object's fragment behind it stays.
    HandTile h(1);
    h.put(0, 0, 1, 10, true, true, 7);
    h.put(0, 0, 2, 30, false, false, 8);
    h.put(0, 0, 3, 20, true, true, 7);
    EXPECT_EQ(h.ids(0, 0), (std::vector<int>{1, 2}));
  }
  {
    // With a far distance, fragments beyond it or nearer than the near one
    // are dropped; with none, nothing is dropped by depth.
    HandTile limited(1, 100.0), open(1, 0.0);
    for (HandTile* h : {&limited, &open}) {
      h->put(0, 0, 1, 0.5, false);
      h->put(0, 0, 2, 150, false);
    }
    EXPECT_TRUE(limited.ids(0, 0).empty());
    EXPECT_EQ(open.ids(0, 0), (std::vector<int>{1, 2}));
  }
}

TEST(TileCoverage, FragmentsKeepEveryObjectPositionAndFlagApart) {
  // A fading object's back face goes only behind its own front face: the
  // positions (which share a word with the flags) must compare as whole
  // numbers, the highest a scene can have included.
  constexpr int kTop = SubPixelCoverage::kMostObjects - 1;
  const struct {
    int front, back;
  } objects[] = {{0, 1}, {1 << 28, 0}, {kTop, kTop - 1}, {kTop, 1 << 28}, {kTop, 0}, {3, 3 + (1 << 27)}};
  for (const auto& o : objects) {
    HandTile h(1);
    h.put(0, 0, 1, 10, true, true, o.front);
    h.put(0, 0, 2, 20, true, true, o.back);   // another object: stays
    h.put(0, 0, 3, 30, true, true, o.front);  // its own back face: goes
    EXPECT_EQ(h.ids(0, 0), (std::vector<int>{1, 2})) << o.front << " " << o.back;
    const SubPixelCoverage* f = h.tile.fragmentsAt(0, 0);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->objectIndex, o.front);
    EXPECT_EQ(f->next->objectIndex, o.back);
  }
  // Each flag alone and both: an opaque fragment that does not fade hides
  // what lies behind it, the others do not.
  const struct {
    bool opaque, fading;
    std::vector<int> kept;
  } flags[] = {{true, false, {1}}, {true, true, {1, 2}}, {false, false, {1, 2}}};
  for (const auto& c : flags) {
    HandTile h(1);
    h.put(0, 0, 1, 10, c.opaque, c.fading, kTop);
    h.put(0, 0, 2, 20, false, false, kTop - 1);
    EXPECT_EQ(h.ids(0, 0), c.kept) << c.opaque << c.fading;
    const SubPixelCoverage* f = h.tile.fragmentsAt(0, 0);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->opaque, c.opaque ? 1u : 0u);
    EXPECT_EQ(f->fading, c.fading ? 1u : 0u);
    EXPECT_EQ(f->objectIndex, kTop);
  }
}

TEST(TileCoverage, RecordsSplitAPixelBetweenSurfacesAtTheirOwnCentroids) {
  HandTile h(3);
  // A in the bottom-left sample and four others, B in the remaining four.
  const int inA[9] = {1, 1, 0, 1, 0, 1, 0, 1, 0};
  for (int i = 0; i < 9; ++i) h.put(i % 3, i / 3, inA[i] ? 0 : 1, 10, true);
  const PixelCoverage* a = h.tile.getPixelCoverage(0, 0);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->id, 0);
  EXPECT_DOUBLE_EQ(a->coverage, 5.0 / 9);
  ASSERT_NE(a->next, nullptr);
  EXPECT_EQ(a->next->id, 1);
  EXPECT_DOUBLE_EQ(a->next->coverage, 4.0 / 9);
  EXPECT_EQ(a->next->next, nullptr);
  EXPECT_EQ(a->behind, nullptr);
}

TEST(TileCoverage, ATransparentSurfaceKeepsTheOpaqueOneBehindItsRecord) {
  HandTile h(2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) {
      h.put(x, y, 1, 20, true);
      h.put(x, y, 0, 10, false);
    }
  const PixelCoverage* r = h.tile.getPixelCoverage(0, 0);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->id, 0);
  EXPECT_EQ(r->coverage, 1.0);
  EXPECT_EQ(r->next, nullptr);
  ASSERT_NE(r->behind, nullptr);
  EXPECT_EQ(r->behind->id, 1);
  EXPECT_EQ(r->behind->coverage, 1.0);
}

TEST(TileCoverage, DeepListsAreCutAndResolvedWithoutRecursion) {
  HandTile h(5);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5; ++x)
      for (int k = 0; k < 400; ++k) h.put(x, y, k, 10 + k, false);
  const PixelCoverage* r = h.tile.getPixelCoverage(0, 0);
  int depth = 0;
  for (; r; r = r->behind) {
    EXPECT_EQ(r->coverage, 1.0);
    EXPECT_EQ(r->next, nullptr);
    ++depth;
  }
  EXPECT_EQ(depth, Tile::kMaxListLength);
}

namespace {

// Every record of a pixel, depth first (next, then behind), with an entry
// marking each missing link, so that two pixels compare alike only when
// their records and links are the same.
void describe(const PixelCoverage* r, std::vector<double>& out) {
  std::vector<const PixelCoverage*> todo = {r};
  while (!todo.empty()) {
    const PixelCoverage* p = todo.back();
    todo.pop_back();
    if (!p) {
      out.push_back(-1e300);
      continue;
    }
    out.insert(out.end(), {double(p->id), p->coverage, p->s, p->t});
    out.insert(out.end(), p->sCorners, p->sCorners + 4);
    out.insert(out.end(), p->tCorners, p->tCorners + 4);
    todo.push_back(p->behind);
    todo.push_back(p->next);
  }
}

// The fragment lists of the pixel's samples, then its records.
std::vector<double> describePixel(Tile& tile, int x, int y) {
  std::vector<double> out;
  const int n = tile.getSamples();
  for (int r = 0; r < n; ++r)
    for (int c = 0; c < n; ++c) {
      for (const SubPixelCoverage* f = tile.fragmentsAt(x * n + c, y * n + r); f; f = f->next)
        out.insert(out.end(), {double(f->id), f->depth, double(f->opaque), double(f->objectIndex)});
      out.push_back(-1e300);
    }
  describe(tile.getPixelCoverage(x, y), out);
  return out;
}

}  // namespace

TEST(TileCoverage, ATileRenderedBandAfterBandGivesEachPixelWhatTheWholeTileGives) {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> x(-4.0, 28.0), y(-4.0, 24.0), depth(5.0, 50.0);
  for (int samples : {1, 3, 4}) {
    Frame f(24, 20, samples);
    // Overlapping opaque, transparent and fading triangles of a few objects:
    // lists several deep, pixels split between surfaces.
    for (int k = 0; k < 40; ++k) {
      const int flags = k % 3 == 0 ? 0 : k % 3 == 1 ? Origins::kOpaque : Origins::kOpaque | Origins::kFading;
      f.add({x(random), y(random)}, {x(random), y(random)}, {x(random), y(random)}, depth(random), flags, k % 4);
    }
    ASSERT_EQ(f.visibility->tileCount(), 1);
    Tile* tile = f.visibility->getTile(0);
    const VWindow& w = tile->getPixelWindow();
    std::map<std::pair<int, int>, std::vector<double>> whole;
    for (int py = w.y0; py <= w.y1; ++py)
      for (int px = w.x0; px <= w.x1; ++px) whole[{px, py}] = describePixel(*tile, px, py);
    for (int band : {1, 2, 7, 19, 40}) {
      for (int first = w.y0; first <= w.y1; first += band) {
        const int last = std::min(w.y1, first + band - 1);
        tile->renderPixelRows(nullptr, first, last);
        for (int py = w.y0; py <= w.y1; ++py)
          for (int px = w.x0; px <= w.x1; ++px) {
            if (py < first || py > last) {
              // Rows outside the band hold nothing.
              EXPECT_EQ(tile->getPixelCoverage(px, py), nullptr);
              EXPECT_EQ(tile->fragmentsAt(px * samples, py * samples), nullptr);
              continue;
            }
            EXPECT_EQ(describePixel(*tile, px, py), (whole[{px, py}]))
                << "samples " << samples << ", band " << band << ", pixel " << px << "," << py;
          }
      }
    }
    // Tiles reading this one's triangles, one band each, as threads that
    // share a costly tile render it.
    for (int band : {7, 20}) {
      for (int first = w.y0; first <= w.y1; first += band) {
        const int last = std::min(w.y1, first + band - 1);
        Tile part(Tile::RowsOf{*tile});
        part.renderPixelRows(nullptr, first, last);
        for (int py = first; py <= last; ++py)
          for (int px = w.x0; px <= w.x1; ++px)
            EXPECT_EQ(describePixel(part, px, py), (whole[{px, py}]))
                << "samples " << samples << ", rows from " << first << ", pixel " << px << "," << py;
      }
    }
  }
}

TEST(TileCoverage, APixelHoldsRecordsExactlyWhenOneOfItsSamplesHoldsAFragment) {
  // Fragments put one after another, each pixel asked after every step:
  // pixels beside, between and far from the columns set before, in rows
  // asked already, and the tile's rows rendered again in between.
  const struct {
    int x, y;  // the sample; -1: render the rows again (every list empty)
  } steps[] = {{1, 1}, {30, 1}, {12, 2}, {13, 0}, {0, 0}, {-1, -1}, {31, 31}, {2, 30}, {17, 16}, {16, 17}};
  for (int samples : {1, 3, 4}) {
    TileSetup setup{false, 1.0, 0.0};
    VWindow window;
    window.x1 = window.y1 = 32 - 1;
    Tile tile(&setup, window, samples);
    tile.renderTriangles();
    const int pixels = 32 / samples;
    int row = 0;  // the pixel row asked first and last
    for (const auto& step : steps) {
      if (step.x < 0) {
        tile.renderTriangles();
      } else {
        // The pixel is asked before its row gets the fragment, and after.
        row = step.y / samples;
        tile.getPixelCoverage(step.x / samples, row);
        SubPixelCoverage f;
        f.id = step.x;
        f.depth = 10.0;
        tile.insertCoverage(step.x, step.y, f);
      }
      for (int i = 0; i < pixels; ++i)
        for (int px = 0, py = (row + i) % pixels; px < pixels; ++px) {
          bool any = false;
          for (int r = 0; r < samples; ++r)
            for (int c = 0; c < samples; ++c) any |= tile.fragmentsAt(px * samples + c, py * samples + r) != nullptr;
          EXPECT_EQ(tile.getPixelCoverage(px, py) != nullptr, any)
              << "samples " << samples << ", after sample " << step.x << "," << step.y << ", pixel " << px << "," << py;
        }
    }
  }
}

TEST(TileCoverage, APixelsRecordsAreThoseOfATileAskedForItAlone) {
  // Records are written over the ones the tile's last pixel left: a pixel
  // asked after deep, split and lone pixels must read as if asked first,
  // with its weights and links made afresh and corners left 0 where unwanted.
  std::mt19937 random(11);
  std::uniform_real_distribution<double> x(-4.0, 20.0), y(-4.0, 16.0), depth(5.0, 50.0);
  const struct {
    int samples;
    bool perspective;
    int cornersOf;  // wanted for triangles k with k % cornersOf == 0; 0: no table, every corner weighed
  } cases[] = {{1, false, 0}, {3, false, 2}, {4, false, 3}, {4, true, 0}, {3, true, 2}, {5, false, 2}};
  for (const auto& c : cases) {
    Frame f(16, 12, c.samples, c.perspective);
    for (int k = 0; k < 30; ++k) {
      const int flags = k % 3 == 0 ? 0 : k % 3 == 1 ? Origins::kOpaque : Origins::kOpaque | Origins::kFading;
      f.add({x(random), y(random)}, {x(random), y(random)}, {x(random), y(random)}, depth(random), flags, k % 4);
    }
    ASSERT_EQ(f.visibility->tileCount(), 1);
    Tile* tile = f.visibility->getTile(0);
    std::vector<unsigned char> wanted(64);
    for (std::size_t k = 0; k < wanted.size(); ++k) wanted[k] = c.cornersOf > 0 && k % c.cornersOf == 0;
    const unsigned char* table = c.cornersOf > 0 ? wanted.data() : nullptr;
    tile->weighCornersOf(table);
    const VWindow& w = tile->getPixelWindow();
    int deep = 0;
    // Backwards, so that each pixel follows others than it does row by row.
    for (int py = w.y1; py >= w.y0; --py)
      for (int px = w.x1; px >= w.x0; --px) {
        Tile alone(Tile::RowsOf{*tile});
        alone.renderPixelRows(nullptr, py, py);
        alone.weighCornersOf(table);
        const std::vector<double> got = describePixel(*tile, px, py);
        deep += std::count(got.begin(), got.end(), -1e300) > c.samples * c.samples + 2;
        EXPECT_EQ(got, describePixel(alone, px, py))
            << "samples " << c.samples << ", corners of " << c.cornersOf << ", pixel " << px << "," << py;
      }
    EXPECT_GT(deep, 0);  // some pixels' records chain more than one
  }
}
