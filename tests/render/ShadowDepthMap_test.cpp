// Shadow maps: the filtered lookup and the render from a light.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "geometry/ObjDB.h"
#include "render/software/RenderParams.h"
#include "render/software/VeskRenderShadowMap.h"
#include "scene/LightX.h"
#include "scene/ObjectP.h"
#include "scene/SceneX.h"
#include "scene/VeskInterrupt.h"

namespace {

// A map whose cells left of column `edge` hold depth 10 and the rest none.
ShadowDepthMap halfFilled(int softness, int edge) {
  ShadowDepthMap map(true, Matrix4::identity(), 16, 16, softness);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < edge; ++x) map.setDepth(x, y, 10.0);
  map.growValidArea(map.getKernelSize() + 1);
  return map;
}

// The lookup of cell (x, y) of `map` tap by tap in row order, an equal
// share for every tap off the map; lit outside the valid area.
double tapByTap(const ShadowDepthMap& map, int x, int y, double depth) {
  if (!map.getValidArea().contains(x, y)) return 1.0;
  const int k = map.getKernelSize(), h = k / 2;
  double sum = 0.0;
  for (int j = -h; j <= h; ++j)
    for (int i = -h; i <= h; ++i) {
      const int tx = x + i, ty = y + j;
      if (tx < 0 || ty < 0 || tx >= map.width() || ty >= map.height()) {
        sum += 1.0 / (static_cast<double>(k) * k);
        continue;
      }
      const double stored = map.getDepth(tx, ty);
      if (stored > ShadowDepthMap::kNoSurface && stored + ShadowDepthMap::kBias < depth)
        sum += map.kernelWeight(j + h, i + h);
    }
  return std::clamp(1.0 - sum, 0.0, 1.0);
}

}  // namespace

TEST(ShadowDepthMap, AMapMadeUnclearedHoldsNoSurfaceOnceEveryRowIsCleared) {
  // The buffer of a map gone, every cell holding a surface, serves the
  // next map; its rows cleared in pieces of every cut (rows off the map
  // ignored) leave nothing of it.
  const struct {
    const char* name;
    std::vector<std::pair<int, int>> pieces;
  } cuts[] = {{"all at once", {{0, 15}}},
              {"bands, last first", {{12, 15}, {5, 11}, {0, 4}}},
              {"row by row past the ends", {{-3, 0}, {1, 1}, {2, 13}, {14, 14}, {15, 40}}}};
  for (const auto& cut : cuts) {
    {
      ShadowDepthMap before(true, Matrix4::identity(), 16, 16, 3);
      for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) before.setDepth(x, y, 10.0);
    }
    ShadowDepthMap map(true, Matrix4::identity(), 16, 16, 3, ShadowDepthMap::Uncleared{});
    for (const auto& [first, last] : cut.pieces) map.clearRows(first, last);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) ASSERT_EQ(map.getDepth(x, y), 0.0) << cut.name << " " << x << "," << y;
    // A surface in the top right corner: lookups whose kernels reach past
    // the last cell see no other surface there.
    map.setDepth(15, 15, 10.0);
    map.growValidArea(map.getKernelSize() + 1);
    map.buildDepthRanges();
    for (int y = 12; y < 16; ++y)
      for (int x = 12; x < 16; ++x)
        EXPECT_EQ(map.shadowFactor(x, y, 20.0), tapByTap(map, x, y, 20.0)) << cut.name << " " << x << "," << y;
  }
}

TEST(ShadowDepthMap, AKeptBufferIsClearedWhereItsLastMapLeftDepths) {
  // The next map of a 16 x 16 buffer clears what its last map wrote: the
  // cells set, those stored and settled, or every cell when that is not
  // known (stored but not settled, a buffer of another shape).
  const Bounds2 every(0, 0, 15, 15);
  const struct {
    const char* name;
    int width, height;
    std::function<void(ShadowDepthMap&)> write;
    Bounds2 expected;
  } cases[] = {
      {"cells set", 16, 16,
       [](ShadowDepthMap& map) {
         map.setDepth(3, 12, 10.0);
         map.setDepth(9, 4, 7.0);
         map.setDepth(14, 14, 0.0);
         map.setDepth(20, 1, 5.0);
       },
       Bounds2(3, 4, 9, 12)},
      {"a depth below 0 set", 16, 16, [](ShadowDepthMap& map) { map.setDepth(5, 6, -2.0); }, Bounds2(5, 6, 5, 6)},
      {"nothing set", 16, 16, [](ShadowDepthMap& map) { map.setDepth(5, 6, 0.0); }, Bounds2()},
      {"stored and settled", 16, 16,
       [](ShadowDepthMap& map) {
         map.storeDepth(2, 3, 10.0);
         map.storeDepth(7, 11, 10.0);
         map.settleWritten(Bounds2(2, 3, 7, 11));
       },
       Bounds2(2, 3, 7, 11)},
      {"settled past the map and between cells", 16, 16,
       [](ShadowDepthMap& map) { map.settleWritten(Bounds2(-3.5, 2.2, 40, 7.9)); }, Bounds2(0, 2, 15, 8)},
      {"settled with a bound that is not a number", 16, 16,
       [](ShadowDepthMap& map) { map.settleWritten(Bounds2(std::nan(""), 2, 4, std::nan(""))); }, Bounds2(0, 2, 4, 15)},
      {"stored, not settled", 16, 16, [](ShadowDepthMap& map) { map.storeDepth(2, 3, 10.0); }, every},
      {"another width of as many cells", 8, 32, [](ShadowDepthMap& map) { map.setDepth(1, 1, 10.0); }, every},
      {"another size", 20, 20, [](ShadowDepthMap& map) { map.setDepth(1, 1, 10.0); }, every},
  };
  for (const auto& c : cases)
    for (bool uncleared : {true, false}) {
      {
        // Every cell of the buffer holds a depth before this map sets its own.
        ShadowDepthMap fill(true, Matrix4::identity(), c.width, c.height, 3);
        for (int y = 0; y < c.height; ++y)
          for (int x = 0; x < c.width; ++x) fill.setDepth(x, y, 10.0);
      }
      {
        ShadowDepthMap before(true, Matrix4::identity(), c.width, c.height, 3);
        c.write(before);
      }
      if (!uncleared) {
        const ShadowDepthMap map(true, Matrix4::identity(), 16, 16, 3);
        for (int y = 0; y < 16; ++y)
          for (int x = 0; x < 16; ++x) ASSERT_EQ(map.getDepth(x, y), 0.0) << c.name << " " << x << "," << y;
        continue;
      }
      ShadowDepthMap map(true, Matrix4::identity(), 16, 16, 3, ShadowDepthMap::Uncleared{});
      EXPECT_EQ(map.cellsToClear(), c.expected) << c.name;
      for (int y = 0; y < 16; y += 5) map.clearRows(y, y + 4);
      for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) ASSERT_EQ(map.getDepth(x, y), 0.0) << c.name << " uncleared " << x << "," << y;
    }
}

TEST(ShadowDepthMap, FullShadowLitAndPenumbra) {
  const ShadowDepthMap map = halfFilled(2, 8);
  ASSERT_EQ(map.getKernelSize(), 3);
  EXPECT_DOUBLE_EQ(map.shadowFactor(3, 8, 20.0), 0.0);     // behind the stored surface everywhere
  EXPECT_DOUBLE_EQ(map.shadowFactor(3, 8, 5.0), 1.0);      // in front of it
  EXPECT_DOUBLE_EQ(map.shadowFactor(3, 8, 10.0005), 1.0);  // within the bias
  EXPECT_DOUBLE_EQ(map.shadowFactor(12, 8, 20.0), 1.0);    // no surface around
  // At the edge of the surface: only the left column of the kernel occludes.
  const double left = map.kernelWeight(0, 0) + map.kernelWeight(1, 0) + map.kernelWeight(2, 0);
  const double f = map.shadowFactor(8, 8, 20.0);
  EXPECT_NEAR(f, 1.0 - left, 1e-6);
  EXPECT_GT(f, 0.0);
  EXPECT_LT(f, 1.0);
}

TEST(ShadowDepthMap, EveryCellSumsItsKernelTapByTap) {
  // A map of uneven depths with empty cells: each lookup, near the border
  // or inside, is the weighted count of the taps in front of the depth,
  // added in row order, with an equal share for every tap off the map.
  for (int softness : {1, 2, 4}) {
    ShadowDepthMap map(true, Matrix4::identity(), 13, 11, softness);
    unsigned seed = 12345;
    for (int y = 0; y < 11; ++y)
      for (int x = 0; x < 13; ++x) {
        seed = seed * 1103515245u + 12345u;
        const unsigned r = (seed >> 16) % 8;
        map.setDepth(x, y, r == 0 ? 0.0 : 4.0 + r);
      }
    map.growValidArea(map.getKernelSize() + 1);
    for (double depth : {3.0, 7.5, 9.0, 20.0})
      for (int y = 0; y < 11; ++y)
        for (int x = 0; x < 13; ++x)
          EXPECT_EQ(map.shadowFactor(x, y, depth), tapByTap(map, x, y, depth))
              << softness << " " << depth << " " << x << "," << y;
  }
}

namespace {

// Every width of lanes a lookup may take its taps on; a processor without
// one looks up on the next narrower.
const std::pair<ShadowDepthMap::Lanes, const char*> kLaneWidths[] = {
    {ShadowDepthMap::Lanes::narrow, "narrow"},
    {ShadowDepthMap::Lanes::wide, "wide"},
    {ShadowDepthMap::Lanes::widest, "widest"},
};

// The lookup of cell (x, y) whose kernel lies on the map, its taps added
// one by one in row order.
double orderedLookup(const ShadowDepthMap& map, int x, int y, double depth) {
  const int h = map.getKernelSize() / 2;
  double sum = 0.0;
  for (int j = -h; j <= h; ++j)
    for (int i = -h; i <= h; ++i) {
      const double stored = map.getDepth(x + i, y + j);
      if (stored > ShadowDepthMap::kNoSurface && stored + ShadowDepthMap::kBias < depth)
        sum += map.kernelWeight(j + h, i + h);
    }
  return std::clamp(1.0 - sum, 0.0, 1.0);
}

// Depths from a fixed sequence: empty cells, a slope, and noise on it.
void fillUneven(ShadowDepthMap& map, int width, int height) {
  unsigned seed = 2024;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      seed = seed * 1103515245u + 12345u;
      const unsigned r = (seed >> 16) % 64;
      map.setDepth(x, y, r < 6 ? 0.0 : 5.0 + 0.01 * (x + y) + r / 64.0);
    }
  map.growValidArea(map.getKernelSize() + 1);
}

}  // namespace

TEST(ShadowDepthMap, LookupsAreTheOrderedSumToTheLastBit) {
  // Kernels with as many taps as a row of lanes, fewer and more, and one
  // left over: the lookup takes taps several at a time and must still give
  // the bits of adding them in order, on this processor's widest lanes and
  // on the narrow ones every processor has.
  for (const auto& [lanes, name] : kLaneWidths)
    for (int softness : {2, 3, 4, 6, 9, 17}) {
      constexpr int kSide = 48;
      ShadowDepthMap map(false, Matrix4::identity(), kSide, kSide, softness);
      map.useLanes(lanes);
      fillUneven(map, kSide, kSide);
      const int h = map.getKernelSize() / 2;
      for (double depth : {4.0, 5.4, 5.6, 6.0, 6.3, 7.0, 50.0})
        for (int y = h; y < kSide - h; ++y)
          for (int x = h; x < kSide - h; ++x)
            ASSERT_EQ(map.shadowFactor(x, y, depth), orderedLookup(map, x, y, depth))
                << name << " " << softness << " " << depth << " " << x << "," << y;
    }
}

TEST(ShadowDepthMap, TheWidestKernelIsTheOrderedSumToo) {
  // The least weight of the widest kernel is the smallest any lookup adds.
  const int softness = LightX::kMaxShadowSoftness;
  const int side = 2 * softness + 2;
  ShadowDepthMap map(false, Matrix4::identity(), side, side, softness);
  fillUneven(map, side, side);
  const int h = map.getKernelSize() / 2;
  for (double depth : {5.5, 20.0, 25.0, 40.0})
    for (const int x : {h, h + 1})
      EXPECT_EQ(map.shadowFactor(x, h + 1, depth), orderedLookup(map, x, h + 1, depth)) << depth << " " << x;
}

namespace {

constexpr double kFlat = 10.0, kNearer = 9.5;  // the depths of the map's flat surfaces

// A map whose kernels see every kind of window: a flat surface (lit in
// front of it, shadowed behind) wide enough for the largest kernel to lie
// wholly on it, rows of it and of a nearer one in turn, an empty band, a
// slope with noise, a checkerboard of surface and empty cells, and odd
// cells (not a number, negative, a depth at and just past the bound of no
// surface). The columns from 44 are empty, outside the valid area of small
// kernels.
ShadowDepthMap windowsOfEveryKind(int softness) {
  constexpr int kWidth = 56, kHeight = 44;
  ShadowDepthMap map(false, Matrix4::identity(), kWidth, kHeight, softness);
  unsigned seed = 77;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < 44; ++x) {
      seed = seed * 1103515245u + 12345u;
      double depth = kFlat;
      if (y < 24 && x >= 22 && y % 2)
        depth = kNearer;
      else if (y >= 24 && x >= 10 && x < 18)
        depth = 0.0;
      else if (y >= 24 && x >= 18 && x < 30)
        depth = kFlat - 1.0 + 0.05 * (x + y) + ((seed >> 16) % 16) / 64.0;
      else if (y >= 24 && x >= 30)
        depth = (x + y) % 2 ? kFlat : 0.0;
      map.setDepth(x, y, depth);
    }
  map.setDepth(20, 30, std::nan(""));
  map.setDepth(22, 31, -kFlat);
  map.setDepth(24, 32, ShadowDepthMap::kNoSurface);
  map.setDepth(26, 33, std::nextafter(ShadowDepthMap::kNoSurface, 1.0));
  map.growValidArea(map.getKernelSize() + 1);
  return map;
}

}  // namespace

TEST(ShadowDepthMap, LookupsFromDepthRangesAreTheTapsToTheLastBit) {
  // A cell counts when the point lies more than the bias behind it: the
  // depths at that bound for each flat surface and just either side, and
  // far in front, far behind, infinitely far and not a number.
  std::vector<double> depths = {5.0,         kFlat + 0.5, kFlat + 2.0, 50.0, std::numeric_limits<double>::infinity(),
                                std::nan("")};
  for (double flat : {kFlat, kNearer}) {
    const double bound = flat + ShadowDepthMap::kBias;
    depths.insert(depths.end(), {std::nextafter(bound, 0.0), bound, std::nextafter(bound, 100.0)});
  }
  for (const auto& [lanes, name] : kLaneWidths)
    for (int softness : {1, 2, 5, 11}) {
      ShadowDepthMap map = windowsOfEveryKind(softness);
      map.useLanes(lanes);
      map.buildDepthRanges();
      for (double depth : depths)
        for (int y = 0; y < map.height(); ++y)
          for (int x = 0; x < map.width(); ++x)
            ASSERT_EQ(map.shadowFactor(x, y, depth), tapByTap(map, x, y, depth))
                << name << " softness " << softness << " depth " << depth << " at " << x << "," << y;
    }
}

TEST(ShadowDepthMap, RangesPassedInPiecesOfRowsAreThoseBuiltAtOnce) {
  // The pass along the rows shared out in pieces, last first or one row at
  // a time, each piece with scratch of its own that holds rubbish: the
  // lookups are the bits of the ranges built at once.
  const struct {
    const char* name;
    int rows;  // a piece's rows
    bool lastFirst;
  } cuts[] = {{"pieces of 3, last first", 3, true}, {"row by row", 1, false}, {"pieces of 16", 16, false}};
  const double depths[] = {5.0, kFlat + 0.5, kFlat + 2.0, kNearer + 0.5, 50.0};
  for (int softness : {1, 2, 5})
    for (const auto& cut : cuts) {
      ShadowDepthMap atOnce = windowsOfEveryKind(softness);
      atOnce.buildDepthRanges();
      ShadowDepthMap shared = windowsOfEveryKind(softness);
      const int rows = shared.startDepthRanges();
      ASSERT_GT(rows, 0);
      std::vector<std::pair<int, int>> pieces;
      for (int first = 0; first < rows; first += cut.rows)
        pieces.emplace_back(first, std::min(rows, first + cut.rows) - 1);
      if (cut.lastFirst) std::reverse(pieces.begin(), pieces.end());
      for (const auto& [first, last] : pieces) {
        std::vector<double> scratch(shared.rangeScratch(), std::nan(""));
        shared.passRangeRows(first, last, scratch.data());
      }
      shared.endDepthRanges();
      for (double depth : depths)
        for (int y = 0; y < shared.height(); ++y)
          for (int x = 0; x < shared.width(); ++x) {
            ASSERT_EQ(shared.shadowFactor(x, y, depth), atOnce.shadowFactor(x, y, depth))
                << cut.name << ", softness " << softness << " depth " << depth << " at " << x << "," << y;
            ASSERT_EQ(shared.shadowFactor(x, y, depth), tapByTap(shared, x, y, depth))
                << cut.name << ", softness " << softness << " depth " << depth << " at " << x << "," << y;
          }
    }
}

TEST(ShadowDepthMap, RangesBuiltInRoomLeftByOtherMapsAreTheTaps) {
  // Maps gone leave their bounds and ranges, holding their own values (not
  // numbers, infinities), for the maps after them, larger and smaller: a
  // map's lookups never see them.
  const struct {
    int side, softness;  // of the map before
  } before[] = {{96, 11}, {64, 5}, {30, 2}, {80, 1}};
  const double depths[] = {5.0, kFlat + 0.5, kFlat + 2.0, kNearer + 0.5, 50.0};
  for (const auto& b : before)
    for (int softness : {1, 5, 11}) {
      {
        ShadowDepthMap gone(false, Matrix4::identity(), b.side, b.side, b.softness);
        for (int y = 0; y < b.side; ++y)
          for (int x = 0; x < b.side; ++x)
            gone.setDepth(x, y,
                          (x + y) % 3 == 0 ? std::nan("") : (x % 2 ? -std::numeric_limits<double>::infinity() : 3.0));
        gone.buildDepthRanges();
      }
      ShadowDepthMap map = windowsOfEveryKind(softness);
      map.buildDepthRanges();
      for (double depth : depths)
        for (int y = 0; y < map.height(); ++y)
          for (int x = 0; x < map.width(); ++x)
            ASSERT_EQ(map.shadowFactor(x, y, depth), tapByTap(map, x, y, depth))
                << "after " << b.side << " softness " << b.softness << ", softness " << softness << " depth " << depth
                << " at " << x << "," << y;
    }
}

TEST(ShadowDepthMap, AChangeAfterTheRangesIsSeen) {
  // A wholly shadowed window, a wholly lit one and a penumbra at the edge
  // of the valid area: a cell stored or the area narrowed after the ranges
  // were worked out changes each lookup.
  const struct {
    const char* change;
    std::function<void(ShadowDepthMap&)> apply;
    int x, y;
    double depth;
  } cases[] = {
      {"an empty cell", [](ShadowDepthMap& map) { map.setDepth(6, 6, 0.0); }, 6, 6, kFlat + 1.0},
      {"a nearer cell", [](ShadowDepthMap& map) { map.setDepth(6, 6, kFlat - 2.0); }, 6, 6, kFlat - 1.0},
      {"a narrower valid area", [](ShadowDepthMap& map) { map.growValidArea(-6); }, 43, 10, kFlat + 1.0},
  };
  for (const auto& c : cases) {
    ShadowDepthMap map = windowsOfEveryKind(2);
    map.buildDepthRanges();
    const double before = map.shadowFactor(c.x, c.y, c.depth);
    EXPECT_EQ(before, tapByTap(map, c.x, c.y, c.depth)) << c.change;
    c.apply(map);
    EXPECT_EQ(map.shadowFactor(c.x, c.y, c.depth), tapByTap(map, c.x, c.y, c.depth)) << c.change;
    EXPECT_NE(map.shadowFactor(c.x, c.y, c.depth), before) << c.change;
    map.buildDepthRanges();
    EXPECT_EQ(map.shadowFactor(c.x, c.y, c.depth), tapByTap(map, c.x, c.y, c.depth)) << c.change;
  }
}

TEST(ShadowDepthMap, AMapTooLargeForRangesLooksUpAsItsTaps) {
  // Ranges of every cell of a map this large would take more memory than a
  // map is allowed for them: its lookups tap the stored depths.
  constexpr int kSide = 1200;
  ShadowDepthMap map(false, Matrix4::identity(), kSide, kSide, 2);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) map.setDepth(x, y, (x / 7 + y / 5) % 3 ? kFlat : 0.0);
  map.growValidArea(map.getKernelSize() + 1);
  map.buildDepthRanges();
  for (double depth : {kFlat - 1.0, kFlat + 1.0})
    for (int at : {0, 1, 2, 600, 1197, 1199})
      for (int x : {1, at, 598})
        EXPECT_EQ(map.shadowFactor(x, at, depth), tapByTap(map, x, at, depth)) << depth << " at " << x << "," << at;
}

TEST(ShadowDepthMap, TapsOutsideTheImageCountAsShadowedShares) {
  const ShadowDepthMap map = halfFilled(2, 16);
  // At the corner five of nine taps fall outside: each adds a ninth,
  // whatever lies in front.
  EXPECT_NEAR(map.shadowFactor(0, 0, 5.0), 1.0 - 5.0 / 9, 1e-6);
  EXPECT_NEAR(map.shadowFactor(0, 8, 5.0), 1.0 - 3.0 / 9, 1e-6);
  // Added to the weights of the occluding taps the shares pass 1: the lit
  // fraction stops at 0.
  EXPECT_EQ(map.shadowFactor(0, 0, 20.0), 0.0);
}

TEST(ShadowDepthMap, OutsideTheValidAreaEverythingIsLit) {
  ShadowDepthMap map(true, Matrix4::identity(), 32, 32, 1);
  map.setDepth(5, 5, 10.0);
  map.setDepth(20, 20, 10.0);
  map.growValidArea(2);
  EXPECT_DOUBLE_EQ(map.shadowFactor(5, 5, 20.0), 0.0);
  ShadowDepthMap narrow(true, Matrix4::identity(), 32, 32, 1);
  narrow.setDepth(5, 5, 10.0);
  narrow.growValidArea(2);
  EXPECT_DOUBLE_EQ(narrow.shadowFactor(8, 5, 20.0), 1.0);
  EXPECT_EQ(narrow.getValidArea(), Bounds2(3, 3, 7, 7));
}

TEST(ShadowDepthMap, SoftnessBelowOneIsASingleTap) {
  for (int softness : {1, 0, -3}) {
    ShadowDepthMap map(false, Matrix4::identity(), 4, 4, softness);
    EXPECT_EQ(map.getKernelSize(), 1) << softness;
    EXPECT_FLOAT_EQ(map.kernelWeight(0, 0), 1.0f);
  }
  ShadowDepthMap three(false, Matrix4::identity(), 4, 4, 3);
  EXPECT_EQ(three.getKernelSize(), 5);
  double sum = 0;
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 5; ++c) sum += three.kernelWeight(r, c);
  EXPECT_NEAR(sum, 1.0, 1e-6);
  EXPECT_GT(three.kernelWeight(2, 2), three.kernelWeight(0, 0));
}

namespace {

// A square of side 2·half in the plane y = height, facing up.
ObjectP* square(SceneX& scene, const char* name, double height, double half) {
  auto* p = new ObjectP(&scene, name);
  ObjDB& m = p->getMesh();
  for (const Vector3& v : {Vector3(-half, height, half), Vector3(half, height, half), Vector3(half, height, -half),
                           Vector3(-half, height, -half)})
    m.addVertex(v);
  const int q[4] = {0, 1, 2, 3};
  m.addElement(0, 0, 4, q, 0, nullptr, 0, nullptr, -1);
  p->makeDirty(Object::kBoundsStale | Object::kWorldStale);
  return p;
}

// A light above the origin shining straight down.
LightX* downLight(SceneX& scene, int type) {
  auto* light = new LightX(&scene, "sun");
  light->setLightType(type);
  light->setCameraMode(Camera::LOOKAT);
  light->setEye(Vector3(0, 100, 0.001));
  light->setTarget(Vector3(0, 0, 0));
  light->setCastsShadows(true);
  light->setShadowSoftness(1);
  light->setShadowDarkness(1.0);
  return light;
}

// A small square floating over a large one, lit from above.
struct TwoPlanes {
  SceneX scene;
  LightX* light;
  RenderParams params;
  TwoPlanes(int type, int mapSize) {
    square(scene, "upper", 10, 5);
    square(scene, "lower", 0, 20);
    light = downLight(scene, type);
    params.shadowMapSize = mapSize;
  }
};

}  // namespace

TEST(ShadowDepthMap, ADirectionalLightShadowsTheLowerOfTwoPlanes) {
  TwoPlanes planes(LightX::DIRECTIONAL, 128);
  LightX* light = planes.light;
  std::unique_ptr<ShadowDepthMap> map = VeskRenderShadowMap(&planes.scene, light, planes.params);
  ASSERT_NE(map, nullptr);
  EXPECT_TRUE(map->isOrthographic());
  light->setShadowMap(map.get());
  EXPECT_LT(light->shadowFactor(Vector3(0, 0, 0)), 0.01);    // under the upper plane
  EXPECT_GT(light->shadowFactor(Vector3(0, 10, 0)), 0.99);   // on the upper plane itself
  EXPECT_GT(light->shadowFactor(Vector3(15, 0, 15)), 0.99);  // beside it
  light->setShadowMap(nullptr);
}

TEST(ShadowDepthMap, ARenderedMapLooksUpAsItsTaps) {
  // The map's ranges are worked out once its last tile is filled, on
  // whichever thread that is.
  for (int threads : {1, 4}) {
    TwoPlanes planes(LightX::DIRECTIONAL, 64);
    planes.light->setShadowSoftness(3);
    planes.params.threads = threads;
    std::unique_ptr<ShadowDepthMap> map = VeskRenderShadowMap(&planes.scene, planes.light, planes.params);
    ASSERT_NE(map, nullptr);
    double stored = 0.0;
    for (int y = 0; y < map->height(); ++y)
      for (int x = 0; x < map->width(); ++x) stored = std::max(stored, map->getDepth(x, y));
    ASSERT_GT(stored, 0.0);
    for (double depth : {stored / 2, stored * 2})
      for (int y = 0; y < map->height(); ++y)
        for (int x = 0; x < map->width(); ++x)
          ASSERT_EQ(map->shadowFactor(x, y, depth), tapByTap(*map, x, y, depth))
              << threads << " threads, depth " << depth << " at " << x << "," << y;
  }
}

TEST(ShadowDepthMap, ASinglePlaneStoresNoDepthAndPointLightsHaveNoMap) {
  SceneX scene;
  square(scene, "only", 0, 20);
  LightX* light = downLight(scene, LightX::DIRECTIONAL);
  RenderParams params;
  params.shadowMapSize = 32;
  std::unique_ptr<ShadowDepthMap> map = VeskRenderShadowMap(&scene, light, params);
  ASSERT_NE(map, nullptr);
  EXPECT_TRUE(map->getValidArea().isNull());
  for (int type : {LightX::POINT, LightX::AMBIENT}) {
    light->setLightType(type);
    EXPECT_EQ(VeskRenderShadowMap(&scene, light, params), nullptr) << type;
  }
}

TEST(ShadowDepthMap, ASpotConeOfAStraightAngleIsClamped) {
  TwoPlanes planes(LightX::SPOT, 64);
  planes.light->setSpotAngles(0, 80, 90);
  std::unique_ptr<ShadowDepthMap> map = VeskRenderShadowMap(&planes.scene, planes.light, planes.params);
  ASSERT_NE(map, nullptr);
  EXPECT_NEAR(map->spotAngle, 90.0, 1e-6);
  const double expected = 0.5 / std::tan(kMaxSpotMapFieldOfView / 2 * 3.14159265358979 / 180);
  EXPECT_NEAR(map->getProjectionScale(), expected, 1e-6);
  EXPECT_GT(map->getProjectionScale(), 0.0);
}

TEST(ShadowDepthMap, ASpotLightShadowsWhatLiesUnderItsCone) {
  TwoPlanes planes(LightX::SPOT, 64);
  LightX* light = planes.light;
  light->setSpotAngles(0, 10, 30);
  std::unique_ptr<ShadowDepthMap> map = VeskRenderShadowMap(&planes.scene, light, planes.params);
  ASSERT_NE(map, nullptr);
  EXPECT_FALSE(map->isOrthographic());
  light->setShadowMap(map.get());
  EXPECT_LT(light->shadowFactor(Vector3(0, 0, 0)), 0.01);
  EXPECT_GT(light->shadowFactor(Vector3(0, 10, 0)), 0.99);
  EXPECT_GT(light->shadowFactor(Vector3(18, 0, 0)), 0.99);
  light->setShadowMap(nullptr);
}

TEST(ShadowDepthMap, ARenderStateOfALightLooksUpLikeTheLightItself) {
  TwoPlanes planes(LightX::DIRECTIONAL, 64);
  LightX* light = planes.light;
  std::unique_ptr<ShadowDepthMap> map = VeskRenderShadowMap(&planes.scene, light, planes.params);
  ASSERT_NE(map, nullptr);
  LightX::RenderState state = light->renderState();
  EXPECT_EQ(state.shadowMap, nullptr);
  state.shadowMap = map.get();
  for (const Vector3& p : {Vector3(0, 0, 0), Vector3(4.9, 0, 4.9), Vector3(5.5, 0, 0), Vector3(0, 10, 0),
                           Vector3(15, 0, 15), Vector3(-30, 0, 0)}) {
    EXPECT_EQ(light->shadowFactor(p), 1.0f) << p.x << " " << p.z;  // the light itself holds no map
    light->setShadowMap(map.get());
    const float own = light->shadowFactor(p);
    light->setShadowMap(nullptr);
    EXPECT_EQ(light->shadowFactor(state, p), own) << p.x << " " << p.z;
  }
}

namespace {

void stopAtOnce(void*, int, int) { VeskSetInterrupted(true, 0); }

// Stops the render at the fortieth question: a map's, once its rows past
// the middle are filled.
void stopAtTheFortieth(void* asked, int, int) {
  if (++*static_cast<int*>(asked) >= 40) VeskSetInterrupted(true, 0);
}

// The spot light's map with its eye and target moved by `shift` along x,
// on a map of `size` cells a side.
std::unique_ptr<ShadowDepthMap> spotMap(TwoPlanes& planes, double shift, int size) {
  planes.light->setEye(Vector3(shift, 100, 0.001));
  planes.light->setTarget(Vector3(shift, 0, 0));
  planes.params.shadowMapSize = size;
  return VeskRenderShadowMap(&planes.scene, planes.light, planes.params);
}

std::vector<double> cellsOf(const ShadowDepthMap& map) {
  std::vector<double> cells;
  for (int y = 0; y < map.height(); ++y)
    for (int x = 0; x < map.width(); ++x) cells.push_back(map.getDepth(x, y));
  return cells;
}

}  // namespace

TEST(ShadowDepthMap, AMapHoldsNoDepthOfTheMapBeforeIt) {
  // Each map's depth buffer serves the next one, which clears only the
  // cells the last one wrote: a map made after another of the light
  // elsewhere holds depths only in its own valid area, and is the map made
  // after itself.
  const struct {
    const char* name;
    int threads;
    double firstShift;
    int firstSize;
    bool firstStopped;
  } cases[] = {
      {"the light moved", 1, 25.0, 64, false},
      {"the light moved, on threads", 4, -25.0, 64, false},
      {"another map size before", 1, 25.0, 32, false},
      {"the map before stopped part-way", 1, 25.0, 64, true},
      {"the map before stopped part-way, on threads", 4, -25.0, 64, true},
  };
  for (const auto& c : cases) {
    TwoPlanes planes(LightX::SPOT, 64);
    planes.light->setSpotAngles(0, 20, 30);
    planes.params.threads = c.threads;
    VeskSetInterrupted(false, 0);
    if (c.firstStopped) {
      int asked = 0;
      VeskYieldScope scope(stopAtTheFortieth, &asked);
      EXPECT_EQ(spotMap(planes, c.firstShift, c.firstSize), nullptr) << c.name;
      EXPECT_GE(asked, 40) << c.name;
    } else {
      ASSERT_NE(spotMap(planes, c.firstShift, c.firstSize), nullptr) << c.name;
    }
    VeskSetInterrupted(false, 0);
    const std::unique_ptr<ShadowDepthMap> map = spotMap(planes, 0.0, 64);
    ASSERT_NE(map, nullptr) << c.name;
    const std::vector<double> after = cellsOf(*map);
    EXPECT_GT(*std::max_element(after.begin(), after.end()), 0.0) << c.name;
    for (int y = 0; y < map->height(); ++y)
      for (int x = 0; x < map->width(); ++x)
        if (map->getDepth(x, y) != 0.0) {
          ASSERT_TRUE(map->getValidArea().contains(x, y)) << c.name << " " << x << "," << y;
        }
    const std::unique_ptr<ShadowDepthMap> again = spotMap(planes, 0.0, 64);
    ASSERT_NE(again, nullptr) << c.name;
    EXPECT_TRUE(cellsOf(*again) == after) << c.name;
  }
}

TEST(ShadowDepthMap, AnInterruptedRenderAnswersNone) {
  TwoPlanes planes(LightX::DIRECTIONAL, 32);
  VeskSetInterrupted(false, 0);
  {
    VeskYieldScope scope(stopAtOnce, nullptr);
    EXPECT_EQ(VeskRenderShadowMap(&planes.scene, planes.light, planes.params), nullptr);
  }
  VeskSetInterrupted(false, 0);
}
