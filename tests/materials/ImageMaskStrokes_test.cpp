// Density maps, edge directions and anti-aliased strokes on small masks
// whose results are worked out by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "materials/Image.h"
#include "tests/materials/MaskImages.h"

namespace {

using halvoren_test::fill;
using halvoren_test::get;
using halvoren_test::mask;
using halvoren_test::set;

constexpr RGBA8Bit kOpaque{0, 0, 0, 255};

// A 12 x 12 mask, opaque on the square 4..7, transparent elsewhere with
// green 7 as a mark of pixels left alone.
std::unique_ptr<Image> squareMask() {
  auto image = mask(12, 12, {0, 7, 0, 0});
  fill(*image, 4, 4, 7, 7, kOpaque);
  return image;
}

TEST(DensityMap, TransparentPixelsTakeTheCoverageOfTheNearestOutlinePixel) {
  auto image = squareMask();
  // Blur 3, whole box: a 4 x 4 box from x - 1 to x + 2. Outline pixel (4, 4)
  // covers 9 of 16 (red 143), (4, 5) covers 12 of 16 (red 191).
  ASSERT_EQ(image->calcBlurDensityMap(6.0, 3.0, nullptr), 0);
  EXPECT_EQ(get(*image, 3, 4), (RGBA8Bit{143, 143, 143, 0}));  // next to (4, 4)
  EXPECT_EQ(get(*image, 3, 5), (RGBA8Bit{191, 191, 191, 0}));  // next to (4, 5)
  EXPECT_EQ(get(*image, 2, 5), (RGBA8Bit{191, 191, 191, 0}));  // (4, 5) is nearer than (4, 4) or (4, 6)
  EXPECT_EQ(get(*image, 0, 0), (RGBA8Bit{0, 7, 0, 0}));        // no coverage: left alone
  EXPECT_EQ(get(*image, 5, 5).a, 255);                         // the shape keeps its alpha
  EXPECT_EQ(get(*image, 4, 5).b, 255);                         // and its outline
}

TEST(DensityMap, APixelWithNoOutlineInItsWindowIsCleared) {
  auto image = squareMask();
  // A search size of 0 looks only at the pixel itself, never an outline pixel.
  ASSERT_EQ(image->calcBlurDensityMap(0.0, 3.0, nullptr), 0);
  EXPECT_EQ(get(*image, 3, 4), (RGBA8Bit{0, 0, 0, 0}));
  EXPECT_EQ(get(*image, 0, 0), (RGBA8Bit{0, 7, 0, 0}));
}

TEST(DensityMap, TheCallersRegionGrowsBySearchOutlineAndBlur) {
  auto image = squareMask();
  Bounds2 region(4, 4, 7, 7);
  ASSERT_EQ(image->calcBlurDensityMap(6.0, 3.0, &region), 0);
  // Search 3 back and 3 forward, then the box blur's 3 + 1.
  EXPECT_EQ(region, Bounds2(-3, -3, 14, 14));
  EXPECT_EQ(get(*image, 3, 4), (RGBA8Bit{143, 143, 143, 0}));
}

// A density image of the given red on its left half (x < 8) and right half.
std::unique_ptr<Image> densityHalves(uint8_t left, uint8_t right) {
  auto d = mask(16, 9);
  fill(*d, 0, 0, 7, 8, {left, 0, 0, 255});
  fill(*d, 8, 0, 15, 8, {right, 0, 0, 255});
  return d;
}

struct DensityCase {
  double amount;
  uint8_t leftRed, rightRed;
  int leftCentre, leftNeighbour, rightCentre, rightNeighbour;
};

TEST(BoxBlur, TheDensityImageSetsTheBoxSizePerPixel) {
  // Full size (3 x 3 mean, 255 / 9 = 28) where the density reads 165 or
  // more with a positive amount; no blur (the pixel itself) where it reads 0.
  const DensityCase cases[] = {
      {1.0, 0, 255, 255, 0, 28, 28},
      {-1.0, 0, 255, 28, 28, 255, 0},  // a negative amount turns the density over
      {0.0, 0, 0, 28, 28, 28, 28},     // amount 0: the size everywhere
  };
  for (const DensityCase& c : cases) {
    SCOPED_TRACE(c.amount);
    auto image = mask(16, 9);
    set(*image, 3, 4, kOpaque);
    set(*image, 12, 4, kOpaque);
    auto density = densityHalves(c.leftRed, c.rightRed);
    ASSERT_EQ(image->blurBox(2.0f, nullptr, 8, nullptr, nullptr, nullptr, density.get(), c.amount), 0);
    EXPECT_EQ(get(*image, 3, 4).a, c.leftCentre);
    EXPECT_EQ(get(*image, 4, 4).a, c.leftNeighbour);
    EXPECT_EQ(get(*image, 12, 4).a, c.rightCentre);
    EXPECT_EQ(get(*image, 13, 4).a, c.rightNeighbour);
  }
}

// The edge angle written at (x, y), -1 where nothing was written.
double angleAt(Image& out, int x, int y) {
  FLOATPix d;
  out.storageAs<FLOATPix>()->getPixel(x, y, &d);
  return d.depth;
}

std::unique_ptr<Image> unwrittenAngles(int w, int h) {
  auto out = std::make_unique<Image>(w, h, Image::kFLOATPix, nullptr, 0);
  const FLOATPix none{-1.0, 0.0};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) out->storageAs<FLOATPix>()->setPixel(x, y, &none);
  return out;
}

TEST(EdgeAngles, TheMeanDirectionTowardTheEmptyNeighbours) {
  struct Case {
    const char* what;
    int x0, y0, x1, y1;  // the opaque rectangle of a 10 x 10 mask
    int x, y;
    double angle;
  };
  const Case cases[] = {
      {"empty to the right: 135, 90, 45", 0, 0, 4, 9, 4, 5, 90.0},
      {"empty to the left: 225, 270, 315", 5, 0, 9, 9, 5, 5, 270.0},
      {"empty above: 315, 0, 45 wrap round to 0", 0, 0, 9, 5, 5, 5, 0.0},
      {"on the bottom row only 90 and 45 are in the picture", 0, 0, 4, 9, 4, 0, 67.5},
      {"deep inside nothing joins", 0, 0, 4, 9, 2, 5, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto image = mask(10, 10);
    fill(*image, c.x0, c.y0, c.x1, c.y1, kOpaque);
    auto out = unwrittenAngles(10, 10);
    ASSERT_EQ(image->calcEdgeAngles(1.0, 1, nullptr, image.get(), out.get()), 0);
    // The degree factor is a little short of 180 / pi; 0 and 360 are one direction.
    const double d = std::fabs(angleAt(*out, c.x, c.y) - c.angle);
    EXPECT_LT(std::min(d, 360.0 - d), 1e-3) << angleAt(*out, c.x, c.y);
  }
}

TEST(EdgeAngles, TransparentPixelsAreNotWrittenAndTheMaskMayBeScaled) {
  auto image = mask(10, 10, kOpaque);
  fill(*image, 8, 0, 9, 9, {0, 0, 0, 0});
  // The mask at half size: its column 3 (the picture's 6 and 7) is empty.
  auto half = mask(5, 5, kOpaque);
  fill(*half, 3, 0, 4, 4, {0, 0, 0, 0});
  auto out = unwrittenAngles(10, 10);
  ASSERT_EQ(image->calcEdgeAngles(0.5, 1, nullptr, half.get(), out.get()), 0);
  EXPECT_NEAR(angleAt(*out, 5, 5), 90.0, 1e-3);  // column 6 reads mask column 3
  EXPECT_EQ(angleAt(*out, 4, 5), 0.0);           // column 5 reads mask column 2: opaque
  EXPECT_EQ(angleAt(*out, 8, 5), -1.0);          // transparent here: not written
}

TEST(Strokes, ALineAddsCoverageToAlphaAndTakesTheColour) {
  RGBA8Bit colour{200, 100, 50, 9};
  auto image = mask(10, 10);
  ASSERT_EQ(image->drawAALine(1.0, 3.0, 6.0, 3.0, colour), 0);
  // The ends cover half a pixel; the colour's own alpha is not used.
  const int row[10] = {0, 127, 255, 255, 255, 255, 127, 0, 0, 0};
  for (int x = 0; x < 10; ++x) EXPECT_EQ(get(*image, x, 3).a, row[x]) << x;
  EXPECT_EQ(get(*image, 3, 3), (RGBA8Bit{200, 100, 50, 255}));
  EXPECT_EQ(get(*image, 3, 2).a, 0);
  // Drawn again, coverage adds up to at most 255.
  image->drawAALine(1.0, 3.0, 6.0, 3.0, colour);
  EXPECT_EQ(get(*image, 1, 3).a, 254);
  EXPECT_EQ(get(*image, 3, 3).a, 255);
}

TEST(Strokes, SteepLinesRunAlongColumnsAndPointsOffThePictureAreSkipped) {
  RGBA8Bit colour{255, 255, 255, 255};
  auto image = mask(10, 10);
  ASSERT_EQ(image->drawAALine(3.0, 1.0, 3.0, 6.0, colour), 0);
  const int column[10] = {0, 127, 255, 255, 255, 255, 127, 0, 0, 0};
  for (int y = 0; y < 10; ++y) EXPECT_EQ(get(*image, 3, y).a, column[y]) << y;
  // A 45-degree line is steep: the same line either way round.
  auto a = mask(10, 10), b = mask(10, 10);
  a->drawAALine(1.0, 1.0, 7.0, 7.0, colour);
  b->drawAALine(7.0, 7.0, 1.0, 1.0, colour);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) EXPECT_EQ(get(*a, x, y), get(*b, x, y)) << x << ", " << y;
  EXPECT_EQ(get(*a, 4, 4).a, 255);
  auto wide = mask(10, 10);
  EXPECT_EQ(wide->drawAALine(-20.0, -20.0, 40.0, 3.0, colour), 0);
  EXPECT_EQ(wide->drawAALine(0.0, 0.0, 1e300, 3.0, colour), -1);
}

TEST(Strokes, GrowPixelSetsOnePixelOrStrokesAlongTheAngle) {
  RGBA8Bit colour{10, 20, 30, 255};
  auto image = mask(10, 10);
  Bounds2 bounds;
  ASSERT_EQ(image->growPixel(colour, 2.5, 3.5, 0.0, 0.5, &bounds), 0);
  EXPECT_EQ(get(*image, 2, 3), (RGBA8Bit{10, 20, 30, 127}));
  EXPECT_EQ(bounds, Bounds2(2.5, 3.5, 2.5, 3.5));

  // Angle 0 points toward increasing y: a stroke 6 long through (5, 5)
  // runs from (5, 2.5) to (5, 7.5).
  auto stroke = mask(10, 10);
  Bounds2 grown;
  ASSERT_EQ(stroke->growPixel(colour, 5.0, 5.0, 0.0, 6.0, &grown), 0);
  const int column[10] = {0, 0, 0, 255, 255, 255, 255, 255, 0, 0};
  for (int y = 0; y < 10; ++y) EXPECT_EQ(get(*stroke, 5, y).a, column[y]) << y;
  EXPECT_EQ(get(*stroke, 4, 5).a, 0);
  EXPECT_EQ(grown, Bounds2(5, 2.5, 5, 8));
}

}  // namespace
