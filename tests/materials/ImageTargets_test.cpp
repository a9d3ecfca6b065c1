/*
 * Checks the masks that CreateTarget draws from an ImageTarget by reading single alpha values
 * back. Most tests fill in a target and pass it to build, which runs it over a source of one
 * colour and hands back the mask, both bounds and the return code. They then probe pixels through
 * alphaAt, which counts rows from the top. The colour picture test calls CreateTarget directly,
 * since it needs a source whose pixels differ and a second image to receive colour.
 */
#include <gtest/gtest.h>

#include <vector>

#include "materials/Image.h"

namespace {

struct Built {
  Image mask;
  Bounds2 target, source;
  int result;
};

// Builds a target over a source of one ARGB colour, w x h pixels.
Built* build(ImageTarget& t, int w, int h, ARGB8Bit fill, bool fast, bool (*progress)(int, int, int*) = nullptr) {
  // Shared by all calls and refilled by each, so the pixels outlive the call but hold only the
  // latest build's source.
  static std::vector<ARGB8Bit> source;
  source.assign(static_cast<size_t>(w) * h, fill);
  // The caller owns the result; the tests wrap it in a unique_ptr.
  auto* b = new Built{Image(w, h, Image::kRGBA8Bit, nullptr, 0), {}, {}, 0};
  b->result =
      b->mask.CreateTarget(t, source.data(), 0, w, h, 1.0, fast, b->target, b->source, progress, nullptr, 1, nullptr);
  return b;
}

uint8_t alphaAt(Image& image, int x, int yFromTop) {
  // Storage row 0 is the bottom row: in an 11-row mask, row 8 from the top is stored row 2.
  RGBA8Bit p;
  image.storageAs<RGBA8Bit>()->getPixel(x, image.height - 1 - yFromTop, &p);
  return p.a;
}

TEST(ImageTargets, NameTables) {
  EXPECT_STREQ(Image::TargetTypeString(5), "Circle");
  EXPECT_STREQ(Image::TargetTypeString(0), "Alpha");
  // The two lookups are not inverses: 5 is named "Circle", yet "circle" gives 2.
  EXPECT_EQ(Image::TargetTypeInt("circle"), 2);
  EXPECT_EQ(Image::TargetTypeInt("SquareAlpha"), 8);
  EXPECT_STREQ(Image::WipeTypeString(0), "None");
  EXPECT_EQ(Image::TransferModeInt("Add"), 5);
  EXPECT_STREQ(Image::TargetProcessingString(4), "InnerGlow");
  EXPECT_EQ(Image::WipeTypeInt("WipeOffOn"), 5);
}

TEST(ImageTargets, CircleHasASoftRimUnlessFast) {
  ImageTarget t;
  t.type = 5;
  t.radiusX = t.radiusY = 10;
  t.centerX = t.centerY = 15;
  std::unique_ptr<Built> soft(build(t, 31, 31, {255, 0, 0, 0}, false));
  EXPECT_EQ(alphaAt(soft->mask, 15, 15), 255);
  EXPECT_EQ(alphaAt(soft->mask, 24, 15), 255);  // within 9
  EXPECT_EQ(alphaAt(soft->mask, 26, 15), 0);    // beyond 10
  ImageTarget half = t;
  half.centerX = 15.5;  // a pixel at 9.5 from the centre
  std::unique_ptr<Built> rim(build(half, 31, 31, {255, 0, 0, 0}, false));
  // The rim falls from full at 9 to nothing at 10, so 9.5 gives half of 255, cut down to 127.
  EXPECT_EQ(alphaAt(rim->mask, 25, 15), 127);
  std::unique_ptr<Built> hard(build(half, 31, 31, {255, 0, 0, 0}, true));
  EXPECT_EQ(alphaAt(hard->mask, 25, 15), 255);
  // Pixels exactly 10 away have alpha 0 and do not count, which leaves 15 - 9 to 15 + 9.
  EXPECT_EQ(soft->target, Bounds2(6, 6, 24, 24));
}

TEST(ImageTargets, SquareCornersAndInvertedNone) {
  ImageTarget t;
  t.type = 7;
  t.radiusX = t.radiusY = 3.5;
  t.centerX = t.centerY = 5;
  std::unique_ptr<Built> square(build(t, 11, 11, {0, 0, 0, 0}, false));
  // Column and row 8 are both 3 from the centre, 0.5 inside the half side of 3.5; 0.5 * 0.5 * 255
  // = 63.75, cut to 63.
  EXPECT_EQ(alphaAt(square->mask, 8, 8), 63);  // ex = ey = 0.5
  EXPECT_EQ(alphaAt(square->mask, 5, 5), 255);
  EXPECT_TRUE(square->source.isNull());  // no source pixel has alpha
  ImageTarget none;
  none.type = 1;
  none.processing = 2;
  std::unique_ptr<Built> inverted(build(none, 4, 4, {255, 1, 2, 3}, false));
  EXPECT_EQ(alphaAt(inverted->mask, 2, 2), 0);
  EXPECT_TRUE(inverted->target.isNull());
}

TEST(ImageTargets, BrightnessRangeAndItsFinalBlur) {
  ImageTarget t;
  t.type = 3;
  t.brightnessMin = 100;
  t.brightnessMax = 200;
  for (int v : {99, 100, 200, 201}) {
    // A fresh copy for each value, because the build takes the target by reference and the
    // blurSize checked below is read back from it.
    ImageTarget each = t;
    std::unique_ptr<Built> b(build(each, 3, 3, {255, uint8_t(v), uint8_t(v), uint8_t(v)}, true));
    EXPECT_EQ(alphaAt(b->mask, 2, 0), v >= 100 && v <= 200 ? 255 : 0) << v;
    EXPECT_EQ(each.blurSize, 1.0);
  }
}

TEST(ImageTargets, SkewShiftsEachRowBeforeTheShapeTest) {
  // A hard square 1 wide about column 5; skew 0.5 shifts source row k by
  // k - centerY pixels, so row 5 + d finds the square at column 5 - d.
  ImageTarget t;
  t.type = 7;
  t.radiusX = 0.5;
  // Tall enough that no row of the image falls outside the square, so only the column decides.
  t.radiusY = 10;
  t.centerX = t.centerY = 5;
  t.skew = 0.5;
  std::unique_ptr<Built> b(build(t, 11, 11, {255, 0, 0, 0}, true));
  for (int d : {-2, 0, 3}) {
    EXPECT_EQ(alphaAt(b->mask, 5 - d, 5 + d), 255) << d;
    // Two columns off the shifted centre, well past the half width of 0.5.
    EXPECT_EQ(alphaAt(b->mask, 7 - d, 5 + d), 0) << d;
  }
}

// A square of the given half side about (10, 10) with a processing.
ImageTarget square(int processing, double radius) {
  ImageTarget t;
  t.type = 7;
  t.processing = processing;
  t.radiusX = t.radiusY = radius;
  t.centerX = t.centerY = 10;
  return t;
}

TEST(ImageTargets, EdgesOnlyLeavesTheBandAlongTheShapesBorder) {
  ImageTarget t = square(3, 4);
  t.edgeWidth = 2;
  std::unique_ptr<Built> b(build(t, 21, 21, {255, 0, 0, 0}, true));
  EXPECT_EQ(alphaAt(b->mask, 10, 10), 0);   // deep inside
  // Column 6 is 10 - 4, the square's left side.
  EXPECT_EQ(alphaAt(b->mask, 6, 10), 255);  // on the border
  EXPECT_EQ(alphaAt(b->mask, 1, 10), 0);    // far outside
  EXPECT_LT(b->target.minX, 6.0);           // the band's blur grew the bounds
}

TEST(ImageTargets, AColourPictureTakesTheGivenOrTheSourceColourUnderTheMask) {
  ImageTarget t;
  t.type = 2;
  t.processing = 1;
  std::vector<ARGB8Bit> source(16, ARGB8Bit{0, 9, 9, 9});
  // The source runs top row first, so index 5 is stored row 4 - 1 - 1 = 2 in the images read
  // below.
  source[5] = {255, 10, 20, 30};  // x 1, top row 1
  for (int mode : {1, 2}) {
    SCOPED_TRACE(mode);
    Image mask(4, 4, Image::kRGBA8Bit, nullptr, 0), colour(4, 4, Image::kRGBA8Bit, nullptr, 0);
    RGBA8Bit given{200, 100, 50, 7};
    Bounds2 target, sourceBounds;
    ASSERT_EQ(
        mask.CreateTarget(t, source.data(), 0, 4, 4, 1.0, true, target, sourceBounds, nullptr, &colour, mode, &given),
        0);
    RGBA8Bit p;
    colour.storageAs<RGBA8Bit>()->getPixel(1, 2, &p);
    // The alpha is 255 in both modes; the given colour's own 7 is not carried over.
    EXPECT_EQ(p, mode == 1 ? (RGBA8Bit{200, 100, 50, 255}) : (RGBA8Bit{10, 20, 30, 255}));
    colour.storageAs<RGBA8Bit>()->getPixel(3, 3, &p);
    EXPECT_EQ(p, (RGBA8Bit{0, 0, 0, 0}));  // not under the mask
    EXPECT_EQ(target, Bounds2(1, 2, 1, 2));
  }
}

TEST(ImageTargets, AGlowWithoutAColourPictureWorksOnTheMask) {
  ImageTarget t = square(5, 3);
  t.blurSize = 4;
  std::unique_ptr<Built> b(build(t, 21, 21, {255, 0, 0, 0}, true));
  EXPECT_EQ(alphaAt(b->mask, 10, 10), 0);  // the shape itself is cut out
  // The square spans columns 7 to 13, so column 6 is the first one outside.
  EXPECT_GT(alphaAt(b->mask, 6, 10), 0);   // the glow just outside
  EXPECT_EQ(t.blurSize, 4.0);
}

TEST(ImageTargets, AProgressFunctionStopsTheBuild) {
  ImageTarget t;
  t.type = 1;
  // Returning true ends the build, and the value written to result becomes CreateTarget's return
  // value.
  std::unique_ptr<Built> b(build(t, 4, 4, {255, 0, 0, 0}, false, [](int, int, int* result) {
    *result = 42;
    return true;
  }));
  EXPECT_EQ(b->result, 42);
  EXPECT_EQ(alphaAt(b->mask, 0, 0), 0);
}

}  // namespace
