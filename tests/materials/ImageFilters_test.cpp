/*
 * Checks a Gaussian blur and a black-to-white grey stretch on tiny images whose results can be
 * worked out by hand. The kernel is tested by itself first, and its weights then explain the pixel
 * values expected of the whole-image, region and contrast-tested blurs. The blurs and the stretch
 * write their result into the image they read, so a test that needs the unblurred pixels again
 * copies them first or builds a second image. Expected channel values are truncated, not rounded.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "materials/GaussFilter.h"
#include "materials/Image.h"

namespace {

// Nothing ties P to f, so the caller must pass the pixel struct that belongs to the format, such
// as RGB8Bit with kRGB8Bit.
template <class P>
std::unique_ptr<Image> filled(int w, int h, Image::eImgFormat f, P value) {
  auto image = std::make_unique<Image>(w, h, f, nullptr, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) image->storageAs<P>()->setPixel(x, y, &value);
  return image;
}

// p gets its value from getPixel alone, so x and y must lie inside the image and P must match its
// format.
template <class P>
P pixel(Image& image, int x, int y) {
  P p;
  image.storageAs<P>()->getPixel(x, y, &p);
  return p;
}

TEST(GaussFilter, KernelSidesAndWeights) {
  const struct {
    float radius;
    int side;
    // The expected ratios follow 0.25 to the power 1 / radius²: radius 2 gives 0.25^(1/4) = 0.707,
    // radius 1.5 gives 0.25^(1/2.25) = 0.540.
    float edgeToMiddle;  // the weight of the tap left of the middle, over the middle's
  } cases[] = {{1.0f, 3, 0.25f}, {1.5f, 3, 0.540f}, {0.6f, 3, 0.021f}, {2.0f, 5, 0.707f}, {2.5f, 5, 0.801f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.radius);
    const int n = gaussSide(c.radius);
    ASSERT_EQ(n, c.side);
    std::vector<float> kernel(n * n);
    createGaussFilter(c.radius, n, kernel.data());
    // The side is odd, so halving the tap count lands on the centre: 9 / 2 = 4 for side 3, 25 / 2
    // = 12 for side 5.
    const int middle = (n * n) / 2;
    EXPECT_NEAR(kernel[middle - 1] / kernel[middle], c.edgeToMiddle, 0.001);
    float total = 0;
    for (float w : kernel) total += w;
    EXPECT_NEAR(total, 1.0f, 1e-6);
  }
  // At radius 1 the kernel is the product of the row 1/6, 2/3, 1/6 with itself: a corner is 1/6 *
  // 1/6 = 1/36, the middle 2/3 * 2/3 = 4/9 and an edge tap 1/9.
  std::vector<float> three(9);
  createGaussFilter(1.0f, 3, three.data());
  EXPECT_NEAR(three[0], 1.0 / 36, 1e-7);
  EXPECT_NEAR(three[4], 4.0 / 9, 1e-7);
  EXPECT_EQ(gaussSide(0.0f), 0);
  EXPECT_EQ(gaussSide(-3.0f), 0);
  EXPECT_EQ(gaussSide(0.5f), 1);
}

TEST(GaussFilter, AWhitePixelSpreadsByTheKernel) {
  auto image = filled(5, 5, Image::kRGB8Bit, RGB8Bit{0, 0, 0});
  const RGB8Bit white{255, 255, 255};
  image->storageAs<RGB8Bit>()->setPixel(2, 2, &white);
  ASSERT_EQ(image->blurGauss(false, 1.0f, 0.0f, 0), 0);
  // 255 * 4/9 = 113.3 in the middle, 255 / 9 = 28.3 beside it and 255 / 36 = 7.08 on the diagonal.
  // Pixel (0, 0) is two steps away, beyond the reach of a 3 x 3 kernel.
  EXPECT_EQ(pixel<RGB8Bit>(*image, 2, 2).r, 113);
  EXPECT_EQ(pixel<RGB8Bit>(*image, 1, 2).g, 28);
  EXPECT_EQ(pixel<RGB8Bit>(*image, 3, 3).b, 7);
  EXPECT_EQ(pixel<RGB8Bit>(*image, 0, 0).r, 0);
}

TEST(GaussFilter, TransparentTapsGiveNoColour) {
  auto image = filled(3, 3, Image::kRGBA8Bit, RGBA8Bit{0, 0, 0, 0});
  const RGBA8Bit opaque{200, 100, 50, 255};
  image->storageAs<RGBA8Bit>()->setPixel(0, 1, &opaque);
  auto single = filled(3, 3, Image::kRGBA8Bit, RGBA8Bit{9, 9, 9, 0});
  ASSERT_EQ(image->blurGauss(false, 1.0f, 0.0f, 0), 0);
  const RGBA8Bit next = pixel<RGBA8Bit>(*image, 1, 1);
  EXPECT_EQ(next.r, 200);  // the colour of the only opaque tap
  EXPECT_EQ(next.a, static_cast<int>(255 * (1.0 / 9)));
  // Two columns from the opaque pixel, so it must stay empty. A blur that read its own freshly
  // written neighbour (1, 1) would leak alpha into it.
  EXPECT_EQ(pixel<RGBA8Bit>(*image, 2, 1), (RGBA8Bit{0, 0, 0, 0}));
  // A one-tap kernel blanks the colour of transparent pixels only.
  ASSERT_EQ(single->blurGauss(false, 0.5f, 0.0f, 0), 0);
  EXPECT_EQ(pixel<RGBA8Bit>(*single, 1, 1), (RGBA8Bit{0, 0, 0, 0}));
}

TEST(GaussFilter, RadiiOfZeroAndBelowAndOtherFormatsLeaveThePicture) {
  auto image = filled(4, 4, Image::kRGB8Bit, RGB8Bit{1, 2, 3});
  const RGB8Bit white{255, 255, 255};
  // White among near-black neighbours, so even a slight blur would darken it and show up.
  image->storageAs<RGB8Bit>()->setPixel(1, 1, &white);
  for (float r : {0.0f, -2.0f, 0.3f}) {
    EXPECT_EQ(image->blurGauss(false, r, 0.0f, 0), 0);
    Bounds2 region(0, 0, 3, 3);
    EXPECT_EQ(image->blurGauss(r, &region), 0);
    EXPECT_EQ(pixel<RGB8Bit>(*image, 1, 1), white);
  }
  Image wide(2, 2, Image::kRGBA16Bit, nullptr, 0);
  EXPECT_EQ(wide.blurGauss(false, 1.0f, 0.0f, 0), -1);
  EXPECT_EQ(wide.blurGauss(1.0f, nullptr), -1);
}

TEST(GaussFilter, RegionBlurTouchesOnlyTheGrownRegionAndTakesRGB) {
  auto image = filled(20, 20, Image::kRGB8Bit, RGB8Bit{0, 0, 0});
  for (int x = 0; x < 20; ++x) {
    const RGB8Bit white{255, 255, 255};
    image->storageAs<RGB8Bit>()->setPixel(x, 10, &white);
  }
  Bounds2 region(2, 9, 4, 11);
  ASSERT_EQ(image->blurGauss(1.0f, &region), 0);
  EXPECT_EQ(region, Bounds2(-1, 6, 7, 14));  // grown by the kernel's side
  // Along a white row the horizontal weights add up to 1, leaving the vertical ones: 255 * 2/3 =
  // 170 on the row and 255 / 6 = 42.5 next to it.
  EXPECT_EQ(pixel<RGB8Bit>(*image, 3, 10).r, 170);
  EXPECT_EQ(pixel<RGB8Bit>(*image, 3, 9).r, 42);
  EXPECT_EQ(pixel<RGB8Bit>(*image, 12, 10).r, 255);  // outside the region
  EXPECT_EQ(pixel<RGB8Bit>(*image, 12, 9).r, 0);
}

TEST(GaussFilter, ContrastTestBlursOnlyStrongEdgesFromRadiusTwo) {
  auto image = filled(5, 5, Image::kRGBA8Bit, RGBA8Bit{0, 0, 0, 255});
  const RGBA8Bit bright{255, 255, 255, 255};
  image->storageAs<RGBA8Bit>()->setPixel(3, 3, &bright);
  auto wide = filled(5, 5, Image::kRGBA8Bit, RGBA8Bit{0, 0, 0, 255});
  wide->storageAs<RGBA8Bit>()->setPixel(3, 3, &bright);
  ASSERT_EQ(image->blurGauss(true, 1.5f, 1.0f, 0), 0);
  EXPECT_EQ(pixel<RGBA8Bit>(*image, 2, 3).r, 0);  // below radius 2 nothing fires
  ASSERT_EQ(wide->blurGauss(true, 2.0f, 1.0f, 0), 0);
  EXPECT_GT(pixel<RGBA8Bit>(*wide, 2, 2).r, 0);  // a diagonal neighbour differs
  // The bright pixel is two rows away, within reach of the 5 x 5 kernel, so a blur without the
  // contrast test would lighten this one.
  EXPECT_EQ(pixel<RGBA8Bit>(*wide, 3, 1).r, 0);  // same column only: not compared
  EXPECT_EQ(contrastThresholds(1.0f), (RGBA8Bit{102, 77, 153, 0}));
}

TEST(GaussFilter, BufferBlursMatchTheImageBlurInTheirByteOrders) {
  auto image = filled(6, 4, Image::kRGBA8Bit, RGBA8Bit{10, 20, 30, 255});
  // Four different channel values, with partial alpha, so that a swapped byte order cannot go
  // unnoticed.
  const RGBA8Bit spot{250, 120, 5, 128};
  image->storageAs<RGBA8Bit>()->setPixel(2, 1, &spot);
  std::vector<unsigned char> argb, bgra;
  for (int k = 0; k < 24; ++k) {
    const RGBA8Bit p = static_cast<const RGBA8Bit*>(image->getPixelBuffer())[k];
    // Each pixel takes five bytes here, four channels and a filler that padded() drops again.
    argb.insert(argb.end(), {p.a, p.r, p.g, p.b, 0});
    bgra.insert(bgra.end(), {p.b, p.g, p.r, p.a, 0});
  }
  // Rows padded by a byte a pixel's worth: bytes per row is 30.
  auto padded = [](std::vector<unsigned char> v) {
    std::vector<unsigned char> out;
    for (size_t k = 0; k < v.size(); k += 5) out.insert(out.end(), v.begin() + k, v.begin() + k + 4);
    // Six zero bytes follow each row of 6 * 4 = 24. Working from the last row up keeps the offsets
    // of the rows still to be padded valid.
    for (int row = 3; row >= 0; --row) out.insert(out.begin() + row * 24 + 24, 6, 0);
    return out;
  };
  std::vector<unsigned char> a = padded(argb), b = padded(bgra);
  ASSERT_EQ(Image::blurGaussARGB8(false, 1.0f, 0.0f, 6, 30, 4, a.data(), 0), 0);
  ASSERT_EQ(Image::blurGaussBGRA8(false, 1.0f, 0.0f, 6, 30, 4, b.data(), 0), 0);
  // Blurred after the buffers were filled from it, since they must start from the same unblurred
  // pixels.
  image->blurGauss(false, 1.0f, 0.0f, 0);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) {
      const RGBA8Bit p = pixel<RGBA8Bit>(*image, x, y);
      const unsigned char* q = a.data() + y * 30 + x * 4;
      const unsigned char* r = b.data() + y * 30 + x * 4;
      ASSERT_EQ((RGBA8Bit{q[1], q[2], q[3], q[0]}), p) << x << ", " << y;
      ASSERT_EQ((RGBA8Bit{r[2], r[1], r[0], r[3]}), p) << x << ", " << y;
    }
}

TEST(GreyStretch, CutsTheTailsAndStretchesBetween) {
  Image image(20, 1, Image::kRGB8Bit, nullptr, 0);
  for (int x = 0; x < 20; ++x) {
    // Nine pixels of 100, two of 125 and nine of 150. The outer greys become 0 and 255, and 125
    // lies half way: (125 - 100) / 50 * 255 = 127.5, stored as 127.
    const uint8_t v = x < 9 ? 100 : x < 11 ? 125 : 150;
    const RGB8Bit p{v, v, v};
    image.storageAs<RGB8Bit>()->setPixel(x, 0, &p);
  }
  ASSERT_EQ(image.distributeBlackWhite(0.1, 2, 0.5, 0.9), 0);
  EXPECT_EQ(pixel<RGB8Bit>(image, 0, 0), (RGB8Bit{0, 0, 0}));
  EXPECT_EQ(pixel<RGB8Bit>(image, 9, 0), (RGB8Bit{127, 127, 127}));
  EXPECT_EQ(pixel<RGB8Bit>(image, 19, 0), (RGB8Bit{255, 255, 255}));
  // Black and white tails above the fraction: grey, but not stretched.
  Image ends(4, 1, Image::kRGBA8Bit, nullptr, 0);
  const RGBA8Bit colours[] = {{0, 0, 0, 255}, {0, 0, 0, 255}, {255, 255, 255, 7}, {200, 10, 10, 255}};
  for (int x = 0; x < 4; ++x) ends.storageAs<RGBA8Bit>()->setPixel(x, 0, &colours[x]);
  ends.distributeBlackWhite(0.2, 2, 0.9, 0.9);
  // The luminance of (200, 10, 10) is 0.299 * 200 + 0.587 * 10 + 0.114 * 10 = 66.8, cut to 66.
  EXPECT_EQ(pixel<RGBA8Bit>(ends, 3, 0), (RGBA8Bit{66, 66, 66, 255}));
  EXPECT_EQ(pixel<RGBA8Bit>(ends, 2, 0).a, 7);
}

}  // namespace
