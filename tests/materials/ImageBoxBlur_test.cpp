#include <gtest/gtest.h>

#include <memory>

#include "materials/Image.h"
#include "tests/materials/MaskImages.h"

namespace {

using halvoren_test::get;
using halvoren_test::set;

std::unique_ptr<Image> mask(int w, int h, uint8_t alpha = 0) { return halvoren_test::mask(w, h, {0, 0, 0, alpha}); }

TEST(BoxBlur, AlphaIsTheMeanOfTheBox) {
  auto image = mask(9, 9);
  set(*image, 4, 4, {0, 0, 0, 255});
  ASSERT_EQ(image->blurBox(2.0f, nullptr, 8, nullptr, nullptr, nullptr, nullptr, 1.0), 0);
  EXPECT_EQ(get(*image, 4, 4).a, 28);  // 255 / 9
  EXPECT_EQ(get(*image, 5, 5).a, 28);
  EXPECT_EQ(get(*image, 6, 4).a, 0);
  // Size 3: the even blend of the 3 x 3 and 5 x 5 means.
  auto three = mask(9, 9);
  set(*three, 4, 4, {0, 0, 0, 255});
  three->blurBox(3.0f, nullptr, 8, nullptr, nullptr, nullptr, nullptr, 1.0);
  EXPECT_EQ(get(*three, 4, 4).a, static_cast<int>(28 * 0.5 + 10 * 0.5));
  EXPECT_EQ(get(*three, 6, 4).a, static_cast<int>(10 * 0.5));
}

TEST(BoxBlur, ColumnZeroNeverEntersABoxAndEmptyMasksStayEmpty) {
  auto image = mask(6, 6);
  for (int y = 0; y < 6; ++y) set(*image, 0, y, {0, 0, 0, 255});
  image->blurBox(2.0f, nullptr, 8, nullptr, nullptr, nullptr, nullptr, 1.0);
  for (int y = 0; y < 6; ++y) EXPECT_EQ(get(*image, 0, y).a, 0);
  auto empty = mask(5, 5);
  empty->blurBoxGauss(4.0f, nullptr, 1 + 2 + 4 + 8, nullptr, 1.0);
  EXPECT_EQ(get(*empty, 2, 2), (RGBA8Bit{0, 0, 0, 0}));
  EXPECT_EQ(empty->blurBox(0.0f, nullptr, 8, nullptr, nullptr, nullptr, nullptr, 1.0), 0);
}

TEST(BoxBlur, ColoursAreAveragedOverOpaquePixelsOnly) {
  auto image = mask(7, 7);
  set(*image, 3, 3, {200, 100, 50, 255});
  image->blurBox(2.0f, nullptr, 1 + 2 + 4 + 8, nullptr, nullptr, nullptr, nullptr, 1.0);
  const RGBA8Bit p = get(*image, 3, 3);
  EXPECT_EQ(p.r, 200);
  EXPECT_EQ(p.g, 100);
  EXPECT_EQ(p.a, 28);
}

TEST(Edges, OutlineOfAFilledSquareIsItsInnerRim) {
  auto image = mask(8, 8);
  for (int y = 2; y <= 5; ++y)
    for (int x = 2; x <= 5; ++x) set(*image, x, y, {0, 0, 0, 255});
  ASSERT_EQ(image->findEdges(nullptr, 4), 0);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      const bool rim = x >= 2 && x <= 5 && y >= 2 && y <= 5 && (x == 2 || x == 5 || y == 2 || y == 5);
      EXPECT_EQ(get(*image, x, y).b, rim ? 255 : 0) << x << ", " << y;
    }
  auto border = mask(3, 3, 255);
  border->findEdges(nullptr, 4);
  EXPECT_EQ(get(*border, 0, 1).b, 255);  // an inside pixel on the picture's border
  EXPECT_EQ(get(*border, 1, 1).b, 0);
}

TEST(Edges, SoftBandMarksWhereTheBlurredMaskIsPartial) {
  auto image = mask(12, 12);
  for (int y = 0; y < 12; ++y)
    for (int x = 6; x < 12; ++x) set(*image, x, y, {0, 0, 0, 255});
  Bounds2 region(0, 0, 11, 11);
  ASSERT_EQ(image->findEdges(2.0, &region, 8), 0);
  EXPECT_EQ(get(*image, 2, 5).a, 0);
  EXPECT_EQ(get(*image, 5, 5).a, 255);
  EXPECT_EQ(get(*image, 6, 5).a, 255);
  EXPECT_EQ(get(*image, 9, 5).a, 0);
}

TEST(Glows, OuterAndInnerGlowsOfAShape) {
  auto outer = mask(20, 20);
  for (int y = 5; y < 15; ++y)
    for (int x = 5; x < 15; ++x) set(*outer, x, y, {0, 0, 0, 255});
  auto inner = mask(20, 20);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) set(*inner, x, y, get(*outer, x, y));
  Bounds2 a(0, 0, 19, 19), b(0, 0, 19, 19);
  outer->createOuterGlow(4.0, &a, true, nullptr);
  EXPECT_EQ(get(*outer, 10, 10).a, 0);    // was fully opaque
  EXPECT_GT(get(*outer, 4, 10).a, 0);     // just outside
  EXPECT_EQ(get(*outer, 10, 10).r, 255);  // the red keeps the alpha from before
  inner->createInnerGlow(4.0, &b, true, nullptr);
  EXPECT_EQ(get(*inner, 2, 2).a, 0);    // was transparent
  EXPECT_EQ(get(*inner, 10, 10).a, 0);  // deep inside the blurred alpha is whole
  EXPECT_GT(get(*inner, 5, 10).a, 0);
}

TEST(ContrastAreas, OnlyHighContrastPixelsTakeTheBlur) {
  auto image = mask(10, 10, 255);
  set(*image, 5, 5, {255, 255, 255, 255});
  EXPECT_TRUE(image->isHighContrastPixel(4, 4, 0.5));
  EXPECT_FALSE(image->isHighContrastPixel(1, 1, 0.5));
  ASSERT_EQ(image->blurContrastAreas(3.0, 0.5, nullptr), 0);
  EXPECT_LT(get(*image, 5, 5).r, 255);
  EXPECT_EQ(get(*image, 1, 1).r, 0);
}

}  // namespace
