/*
 * Checks region arithmetic against plain sets of pixels, on which the same operation is easy to
 * state. Random regions are combined, expanded to pixels and compared, and then rebuilt from those
 * pixels to show that equal areas give equal regions. The other tests cover edges, insets, and the
 * handle calls, which must cope with null and with a destination that is also a source.
 */
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <utility>

#include "platform/quickdraw/Region.h"
#include "platform/quickdraw/Regions.h"

using platform::IntRect;
using platform::Region;

namespace {

using PixelSet = std::set<std::pair<int, int>>;

// Expands the bands into single pixels. The xs are pairs of start and end columns, ends excluded,
// so 2, 5, 8, 9 stands for columns 2, 3, 4 and 8.
PixelSet pixelsOf(const Region& r) {
  PixelSet s;
  for (const Region::Band& b : r.bands())
    for (int y = b.top; y < b.bottom; ++y)
      for (size_t i = 0; i + 1 < b.xs.size(); i += 2)
        for (int x = b.xs[i]; x < b.xs[i + 1]; ++x) s.insert({x, y});
  return s;
}

// Joins up to four rectangles. The count may be 0 and two coordinates may be equal, so empty
// regions and empty rectangles come up as well.
Region randomRegion(std::mt19937& rng) {
  std::uniform_int_distribution<int> coord(-4, 12), count(0, 4);
  Region r;
  for (int n = count(rng); n > 0; --n) {
    int a = coord(rng), b = coord(rng), c = coord(rng), d = coord(rng);
    r = r | Region::fromRect(IntRect{std::min(a, b), std::min(c, d), std::max(a, b), std::max(c, d)});
  }
  return r;
}

}  // namespace

// Every operation agrees with the same operation on plain pixel sets, and
// gives the one canonical form: rebuilding the result from its own pixels
// gives an equal region.
TEST(QuickDrawRegion, OperationsAgreeWithPixelSets) {
  // The fixed seed repeats the same regions on each run, so a round number in a failure can be
  // found again.
  std::mt19937 rng(1234);
  for (int round = 0; round < 400; ++round) {
    const Region a = randomRegion(rng), b = randomRegion(rng);
    const PixelSet pa = pixelsOf(a), pb = pixelsOf(b);
    for (auto op : {Region::Op::Intersect, Region::Op::Union, Region::Op::Difference, Region::Op::Xor}) {
      const Region r = Region::combine(a, b, op);
      PixelSet expected;
      // Coordinates go from -4 to 12 with the far edge excluded, so this grid covers all pixels
      // that can occur.
      for (int y = -4; y < 13; ++y)
        for (int x = -4; x < 13; ++x) {
          const bool ia = pa.count({x, y}), ib = pb.count({x, y});
          const bool in = op == Region::Op::Intersect    ? ia && ib
                          : op == Region::Op::Union      ? ia || ib
                          : op == Region::Op::Difference ? ia && !ib
                                                         : ia != ib;
          if (in) expected.insert({x, y});
        }
      ASSERT_EQ(pixelsOf(r), expected) << "round " << round << " op " << int(op);
      platform::RegionBuilder rebuilt;
      // The set is sorted by x first, so the runs arrive column by column, one pixel each, and the
      // builder has to order and merge them.
      for (const auto& [x, y] : expected) rebuilt.addRun(y, x, x + 1);
      ASSERT_EQ(rebuilt.build(), r);
    }
  }
}

TEST(QuickDrawRegion, ContainsUsesHalfOpenEdges) {
  const Region r = Region::fromRect(IntRect{0, 0, 10, 10});
  EXPECT_TRUE(r.contains(0, 0));
  EXPECT_TRUE(r.contains(9, 9));
  EXPECT_FALSE(r.contains(10, 5));
  EXPECT_FALSE(r.contains(5, 10));
  EXPECT_FALSE(r.contains(-1, 0));
}

TEST(QuickDrawRegion, InsetShrinksAndGrows) {
  const Region l = Region::fromRect(IntRect{0, 0, 10, 4}) | Region::fromRect(IntRect{0, 4, 4, 10});
  // The stem of the L begins at row 3, not 5: where the two rectangles meet there is no edge, so
  // nothing is taken off there.
  EXPECT_EQ(pixelsOf(l.inset(1, 1)),
            pixelsOf(Region::fromRect(IntRect{1, 1, 9, 3}) | Region::fromRect(IntRect{1, 3, 3, 9})));
  EXPECT_EQ(Region::fromRect(IntRect{2, 2, 4, 4}).inset(-2, -1), Region::fromRect(IntRect{0, 1, 6, 5}));
  // Taking 2 from both sides of a width of 3 leaves nothing, and must not give a reversed
  // rectangle.
  EXPECT_TRUE(Region::fromRect(IntRect{0, 0, 3, 3}).inset(2, 2).empty());
}

TEST(QuickDrawRegion, HandleCallsAcceptNullAndAliasing) {
  RgnHandle a = NewRgn(), b = NewRgn();
  SetRectRgn(a, 0, 0, 10, 10);
  SetRectRgn(b, 5, 5, 15, 15);
  UnionRgn(a, b, a);  // the destination may be a source
  Rect bounds;
  GetRegionBounds(a, &bounds);
  EXPECT_EQ(bounds.left, 0);
  EXPECT_EQ(bounds.bottom, 15);
  EXPECT_FALSE(IsRegionRectangular(a));
  DiffRgn(a, a, a);
  EXPECT_TRUE(EmptyRgn(a));
  SectRgn(nullptr, b, a);
  OffsetRgn(nullptr, 1, 1);
  EXPECT_TRUE(EmptyRgn(nullptr));
  EXPECT_FALSE(PtInRgn(Point{1, 1}, nullptr));
  DisposeRgn(a);
  DisposeRgn(b);
  DisposeRgn(nullptr);
}
