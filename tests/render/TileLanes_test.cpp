// Scan conversion works out the depths of a row's samples several at a time
// where the processor has the lanes for it: every sample's fragments and
// every pixel's coverage records must be those of the narrow lanes, to the
// bit.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "render/software/Tile.h"

namespace {

struct Triangle {
  Vector2 a, b, c;
  // The depth plane's coefficients at sub-pixel (x, y): the depth, or in
  // perspective one over it.
  Vector3 depth;
  int flags = Origins::kOpaque;
  int object = 0;
};

struct Case {
  const char* name;
  bool perspective;
  double nearDepth, farDepth;  // far 0: no depth range
  std::vector<Triangle> triangles;
};

TileTriangle tileTriangle(const Triangle& t) {
  TileTriangle out;
  out.points[0] = t.a;
  out.points[1] = t.b;
  out.points[2] = t.c;
  for (const Vector2& p : out.points) {
    out.yMin = std::min(out.yMin, p.y);
    out.yMax = std::max(out.yMax, p.y);
  }
  out.depthCoefs = t.depth;
  out.uCoefs = Vector3(0.013, -0.007, 0.31);
  out.vCoefs = Vector3(-0.011, 0.017, 0.27);
  out.origins.flags = t.flags;
  out.origins.objectIndex = t.object;
  return out;
}

void addBits(std::vector<std::uint64_t>& out, double v) { out.push_back(std::bit_cast<std::uint64_t>(v)); }

// Every fragment of every sample (its depth's bits and its fields), then
// every record of every pixel, depth first, a mark for each missing link;
// counts the fragments.
std::vector<std::uint64_t> describe(Tile& tile, int& fragments) {
  std::vector<std::uint64_t> out;
  const VWindow& w = tile.getWindow();
  constexpr std::uint64_t kEnd = ~std::uint64_t{0};
  for (int y = w.y0; y <= w.y1; ++y)
    for (int x = w.x0; x <= w.x1; ++x) {
      for (const SubPixelCoverage* f = tile.fragmentsAt(x, y); f; f = f->next) {
        ++fragments;
        addBits(out, f->depth);
        out.insert(out.end(), {std::uint64_t(f->id), std::uint64_t(f->objectIndex), std::uint64_t(f->opaque),
                               std::uint64_t(f->fading)});
      }
      out.push_back(kEnd);
    }
  const VWindow& p = tile.getPixelWindow();
  for (int py = p.y0; py <= p.y1; ++py)
    for (int px = p.x0; px <= p.x1; ++px) {
      // A pixel with a record lies in the columns the render asks of its row.
      const Tile::Columns covered = tile.coveredPixels(py);
      std::vector<const PixelCoverage*> todo = {tile.getPixelCoverage(px, py)};
      if (todo.back()) {
        EXPECT_TRUE(px >= covered.first && px <= covered.last) << "pixel " << px << ", " << py;
      }
      while (!todo.empty()) {
        const PixelCoverage* r = todo.back();
        todo.pop_back();
        if (!r) {
          out.push_back(kEnd);
          continue;
        }
        out.push_back(std::uint64_t(r->id));
        for (double v : {r->coverage, r->s, r->t}) addBits(out, v);
        for (int k = 0; k < 4; ++k) {
          addBits(out, r->sCorners[k]);
          addBits(out, r->tCorners[k]);
        }
        todo.push_back(r->behind);
        todo.push_back(r->next);
      }
    }
  return out;
}

// The tile's description after scan conversion on the wide lanes (where
// this processor has them) or on the narrow ones, its rows rendered in
// bands of `band` pixel rows, with its memory taken from `memory` when
// given; the tile's first pixel column and row are `left` and `bottom`.
struct Rendered {
  std::vector<std::uint64_t> bits;
  int fragments = 0;
};
Rendered render(const Case& c, int samples, bool narrow, int band, TileMemory* memory = nullptr, int left = 0,
                int bottom = 0) {
  TileSetup setup{c.perspective, c.nearDepth, c.farDepth};
  VWindow window;
  window.x0 = left * samples;
  window.y0 = bottom * samples;
  window.x1 = 13 * samples - 1;  // rows of every length modulo the lanes
  window.y1 = 9 * samples - 1;
  Tile tile(&setup, window, samples);
  if (narrow) tile.useNarrowLanes();
  for (const Triangle& t : c.triangles) tile.addTriangle(tileTriangle(t));
  Rendered out;
  for (int first = bottom; first < 9; first += band) {
    tile.renderPixelRows(memory, first, first + band - 1);
    const std::vector<std::uint64_t> rows = describe(tile, out.fragments);
    out.bits.insert(out.bits.end(), rows.begin(), rows.end());
  }
  return out;
}

// Scaled by the samples per side, so that each case covers the same part
// of the 13x9-pixel tile at every sample count.
Triangle scaled(Triangle t, int samples) {
  for (Vector2* p : {&t.a, &t.b, &t.c}) *p = *p * samples;
  t.depth.x /= samples;
  t.depth.y /= samples;
  return t;
}

const double kInfinity = std::numeric_limits<double>::infinity();
constexpr int kOpaque = Origins::kOpaque, kFading = Origins::kOpaque | Origins::kFading;

const std::vector<Case>& cases() {
  // In perspective the plane gives one over the depth: 0.1 is depth 10.
  static const std::vector<Case> all = {
      {"sliver along a row", false, 1.0, 0.0, {{{0.2, 3.49}, {12.9, 3.52}, {6.1, 3.6}, {0.01, 0.003, 5.0}}}},
      {"steep sliver", true, 1.0, 0.0, {{{4.01, 0.1}, {4.6, 8.9}, {4.3, 0.2}, {0.0013, -0.0007, 0.1}}}},
      {"edges through sample centres",
       false,
       1.0,
       0.0,
       {{{0.5, 0.5}, {11.5, 0.5}, {0.5, 8.5}, {0.1, 0.1, 3.0}},
        {{11.5, 0.5}, {11.5, 8.5}, {0.5, 8.5}, {0.1, 0.1, 3.0}}}},
      {"shared diagonal, transparent over opaque",
       true,
       1.0,
       0.0,
       {{{0.3, 0.7}, {12.6, 0.2}, {12.9, 8.4}, {0.001, 0.002, 0.05}, kOpaque, 1},
        {{0.3, 0.7}, {12.9, 8.4}, {0.8, 8.8}, {0.001, 0.002, 0.05}, kOpaque, 1},
        {{-2.0, -1.0}, {15.0, 4.0}, {3.0, 11.0}, {-0.003, 0.001, 0.1}, 0, 2}}},
      {"tiny triangles",
       true,
       1.0,
       0.0,
       {{{2.31, 2.29}, {2.74, 2.41}, {2.42, 2.77}, {0.0, 0.0, 0.2}},
        {{7.49, 5.49}, {7.52, 5.49}, {7.5, 5.52}, {0.01, 0.0, 0.2}},
        {{9.1, 1.1}, {9.3, 1.1}, {9.2, 1.3}, {0.0, 0.01, 0.2}}}},
      {"huge triangle", true, 1.0, 0.0, {{{-1e6, -1e6}, {1e6, -1e6}, {0.0, 1e6}, {1.0 / 3.0, -1.0 / 7.0, 0.3}}}},
      {"depth ties",
       true,
       1.0,
       0.0,
       {{{0.0, 0.0}, {13.0, 0.0}, {0.0, 9.0}, {0.0017, 0.0011, 0.07}, kOpaque, 1},
        {{13.0, 9.0}, {0.0, 9.0}, {13.0, 0.0}, {0.0017, 0.0011, 0.07}, 0, 2},
        {{1.0, 1.0}, {12.0, 2.0}, {6.0, 8.0}, {0.0017, 0.0011, 0.07}, kOpaque, 3},
        {{1.0, 1.0}, {12.0, 2.0}, {6.0, 8.0}, {0.0017, 0.0011, 0.07}, 0, 4}}},
      {"fading object's faces, another object between and behind",
       true,
       1.0,
       0.0,
       {{{0.0, 0.0}, {13.0, 1.0}, {4.0, 9.0}, {0.0009, 0.0004, 0.05}, kFading, 5},
        {{13.0, 0.0}, {9.0, 9.0}, {-1.0, 4.0}, {-0.0005, 0.0007, 0.1}, kFading, 5},
        {{0.0, 9.0}, {13.0, 9.0}, {6.0, -1.0}, {0.0003, -0.0002, 0.07}, 0, 6},
        {{-1.0, -1.0}, {14.0, -1.0}, {6.0, 10.0}, {0.0, 0.0, 0.02}, kOpaque, 7}}},
      {"hold-out in front of a transparent surface and behind another",
       false,
       1.0,
       0.0,
       {{{0.0, 0.0}, {13.0, 0.0}, {13.0, 9.0}, {0.05, 0.0, 20.0}, 0, 1},
        {{1.5, 8.5}, {12.5, 0.5}, {12.5, 8.5}, {0.0, 0.0, 10.0}, kOpaque, 2},
        {{0.0, 0.0}, {13.0, 9.0}, {0.0, 9.0}, {0.0, -0.1, 12.0}, 0, 3}}},
      {"plane through zero at sample centres, no depth range",
       true,
       1.0,
       0.0,
       {{{0.0, 0.0}, {13.0, 0.0}, {0.0, 9.0}, {0.25, 0.0, -0.25 * 6.5}},
        {{13.0, 9.0}, {0.0, 9.0}, {13.0, 0.0}, {0.0, 0.125, -0.125 * 4.5}}}},
      {"plane through zero, infinite far distance",
       true,
       0.5,
       kInfinity,
       {{{0.0, 0.0}, {13.0, 0.0}, {6.0, 9.0}, {0.25, 0.0, -0.25 * 3.5}}}},
      {"depth range cutting rows",
       true,
       12.0,
       30.0,
       {{{0.0, 0.0}, {13.0, 0.0}, {13.0, 9.0}, {0.0083, 0.0009, 0.021}},
        {{0.0, 0.0}, {13.0, 9.0}, {0.0, 9.0}, {-0.0071, 0.0013, 0.12}, 0, 1}}},
      {"another surface in a pixel's last sample column, a transparent one over its lower rows",
       true,
       1.0,
       0.0,
       {{{0.0, 0.0}, {3.85, 0.0}, {3.85, 9.0}, {0.001, 0.002, 0.05}, kOpaque, 1},
        {{0.0, 0.0}, {3.85, 9.0}, {0.0, 9.0}, {0.001, 0.002, 0.05}, kOpaque, 1},
        {{3.85, 0.0}, {13.0, 0.0}, {3.85, 9.0}, {0.001, 0.002, 0.05}, kOpaque, 2},
        {{-1.0, 4.1}, {14.0, 4.1}, {-1.0, 10.0}, {0.0, 0.0, 0.1}, 0, 3}}},
      {"orthographic depth range",
       false,
       4.0,
       9.0,
       {{{0.0, 0.0}, {13.0, 0.0}, {6.0, 9.0}, {0.61, 0.13, 1.0}},
        {{-3.0, 9.0}, {16.0, 9.0}, {6.0, -2.0}, {-0.3, 0.2, 11.0}, kFading, 1}}},
  };
  return all;
}

}  // namespace

TEST(TileLanes, WideAndNarrowLanesGiveTheSameFragmentsAndRecords) {
  // The tile from the first pixel, and a smaller one from another column
  // and row that cuts the triangles' rows on both sides.
  const struct { int left, bottom; } origins[] = {{0, 0}, {3, 2}};
  for (const Case& c : cases()) {
    int fragments = 0;
    for (int samples : {1, 2, 3, 4, 5})
      for (int band : {9, 2})
        for (const auto& o : origins) {
          Case at = c;
          for (Triangle& t : at.triangles) t = scaled(t, samples);
          const Rendered wide = render(at, samples, false, band, nullptr, o.left, o.bottom),
                         narrow = render(at, samples, true, band, nullptr, o.left, o.bottom);
          EXPECT_EQ(wide.bits, narrow.bits) << c.name << ", samples " << samples << ", band " << band << ", from pixel "
                                            << o.left << ", " << o.bottom;
          fragments += narrow.fragments;
        }
    // A sliver or a tiny triangle may miss every sample centre at some
    // sample counts, not at all.
    EXPECT_GT(fragments, 0) << c.name;
  }
}

TEST(TileLanes, ATileOnAFinishedTilesMemoryGetsTheFragmentsAndRecordsOfFreshMemory) {
  // The finished tile's samples per side, then the next one's: its table of
  // heads wider, as wide and narrower than the next one needs.
  const int sides[][2] = {{2, 5}, {3, 3}, {5, 2}};
  // Every head the finished tile left shows in the next one's description,
  // whatever that one's triangles: a few of them leave most heads empty.
  const std::vector<Case>& all = cases();
  std::vector<Case> few;
  for (const Case& c : all)
    if (std::string(c.name) == "tiny triangles" || std::string(c.name) == "depth range cutting rows") few.push_back(c);
  ASSERT_EQ(few.size(), 2u);
  for (const auto& side : sides)
    for (const Case& before : all)
      for (const Case& after : few) {
        Case first = before, next = after;
        for (Triangle& t : first.triangles) t = scaled(t, side[0]);
        for (Triangle& t : next.triangles) t = scaled(t, side[1]);
        TileMemory memory;
        render(first, side[0], false, 2, &memory);
        const Rendered reused = render(next, side[1], false, 2, &memory);
        EXPECT_EQ(reused.bits, render(next, side[1], false, 2).bits)
            << before.name << ", then " << after.name << ", samples " << side[0] << " then " << side[1];
      }
}

TEST(TileLanes, SamplesOutsideTheDepthRangeOrWithoutDepthGetNoFragment) {
  // One triangle over the whole tile whose depth runs through the range
  // along its rows; its plane's value is 0 at one column in perspective.
  const struct {
    bool perspective;
    double nearDepth, farDepth;
    Vector3 plane;
  } ranges[] = {
      {true, 12.0, 30.0, {0.0083, 0.0009, 0.021}},
      {true, 0.5, kInfinity, {0.25, 0.0, -0.25 * 6.5}},
      {true, 1.0, 0.0, {0.25, 0.0, -0.25 * 6.5}},
      {false, 4.0, 9.0, {0.61, 0.13, 1.0}},
  };
  for (const auto& r : ranges)
    for (bool narrow : {false, true}) {
      TileSetup setup{r.perspective, r.nearDepth, r.farDepth};
      VWindow window;
      window.x1 = 12;
      window.y1 = 8;
      Tile tile(&setup, window, 1);
      if (narrow) tile.useNarrowLanes();
      tile.addTriangle(tileTriangle({{-20.0, -20.0}, {60.0, -20.0}, {0.0, 60.0}, r.plane}));
      tile.renderTriangles();
      int kept = 0, dropped = 0;
      for (int y = 0; y <= 8; ++y)
        for (int x = 0; x <= 12; ++x) {
          const double value = planeAt(r.plane, x + 0.5, y + 0.5);
          const double depth = r.perspective ? 1.0 / value : value;
          // Away from the range's ends, where the row's stepped value and
          // this one might round apart.
          const bool inside = value != 0.0 && (r.farDepth == 0.0 ||
                                               (depth > r.nearDepth * (1 + 1e-9) && depth < r.farDepth * (1 - 1e-9)));
          const bool outside = value == 0.0 || (r.farDepth > 0.0 &&
                                                (depth < r.nearDepth * (1 - 1e-9) || depth > r.farDepth * (1 + 1e-9)));
          const SubPixelCoverage* f = tile.fragmentsAt(x, y);
          if (inside) {
            ASSERT_NE(f, nullptr) << "sample " << x << "," << y << (narrow ? ", narrow" : ", wide");
            EXPECT_NEAR(f->depth, depth, 1e-9 * std::abs(depth));
            ++kept;
          } else if (outside) {
            EXPECT_EQ(f, nullptr) << "sample " << x << "," << y << (narrow ? ", narrow" : ", wide");
            ++dropped;
          }
        }
      EXPECT_GT(kept, 0);
      EXPECT_GT(dropped, 0);
    }
}
