#include "materials/ImageSAT.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "materials/Image.h"

namespace {

// An RGBA image of random bytes.
std::unique_ptr<Image> randomImage(int w, int h, unsigned seed, Image::eImgFormat f = Image::kRGBA8Bit) {
  auto image = std::make_unique<Image>(w, h, f, nullptr, 0);
  std::mt19937 random(seed);
  auto* bytes = static_cast<uint8_t*>(image->getPixelBuffer());
  for (long k = 0; k < static_cast<long>(w) * h * Image::bytesPerPixel(f); ++k) bytes[k] = random() & 0xFF;
  return image;
}

// The mean over the real box, texel by texel with its overlap.
double bruteMean(Image& image, double x0, double y0, double x1, double y1, int c) {
  const int ch = Image::bytesPerPixel(image.format());
  const auto* bytes = static_cast<const uint8_t*>(image.getPixelBuffer());
  double total = 0;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      const double w = std::max(0.0, std::min<double>(x1, x + 1) - std::max<double>(x0, x));
      const double h = std::max(0.0, std::min<double>(y1, y + 1) - std::max<double>(y0, y));
      total += w * h * bytes[(static_cast<size_t>(y) * image.width + x) * ch + c];
    }
  return total / ((x1 - x0) * (y1 - y0));
}

TEST(ImageSAT, BoxMeansAgreeWithABruteForceAverage) {
  auto image = randomImage(23, 17, 3);
  ImageSAT table(image.get(), "random", false, false);
  std::mt19937 random(11);
  std::uniform_real_distribution<double> ux(0.0, 23.0), uy(0.0, 17.0);
  for (int k = 0; k < 300; ++k) {
    double x0 = ux(random), x1 = ux(random), y0 = uy(random), y1 = uy(random);
    if (x0 > x1) std::swap(x0, x1);
    if (y0 > y1) std::swap(y0, y1);
    if (x1 - x0 < 0.01 || y1 - y0 < 0.01) continue;
    uint8_t got[4];
    table.evaluateSAT(x0, y0, x1, y1, got);
    for (int c = 0; c < 4; ++c)
      ASSERT_NEAR(got[c], bruteMean(*image, x0, y0, x1, y1, c), 0.5 + 1e-6)
          << "box (" << x0 << ", " << y0 << ")-(" << x1 << ", " << y1 << ") channel " << c;
    const int ix0 = static_cast<int>(x0), iy0 = static_cast<int>(y0);
    const int ix1 = static_cast<int>(x1), iy1 = static_cast<int>(y1);
    table.evaluateSAT(ix0, iy0, ix1, iy1, got);
    for (int c = 0; c < 4; ++c)
      ASSERT_EQ(got[c], static_cast<int>(bruteMean(*image, ix0, iy0, ix1 + 1, iy1 + 1, c) + 1e-9));
  }
}

namespace {

// The sum of channel c over the inclusive texel box, texel by texel; texels
// off the image count 0.
double bruteSum(Image& image, int x0, int y0, int x1, int y1, int c) {
  const int ch = Image::bytesPerPixel(image.format());
  const auto* bytes = static_cast<const uint8_t*>(image.getPixelBuffer());
  double total = 0;
  for (int y = std::max(y0, 0); y <= std::min(y1, image.height - 1); ++y)
    for (int x = std::max(x0, 0); x <= std::min(x1, image.width - 1); ++x)
      total += bytes[(static_cast<size_t>(y) * image.width + x) * ch + c];
  return total;
}

// The mean over a real box as its parts add up: each side cut into its
// first partial texel, its whole texels and its last partial texel, every
// part's sum times the part's share in turn, column part by column part.
void partsMean(Image& image, double x0, double y0, double x1, double y1, uint8_t* out) {
  const double weight = (x0 == x1 || y0 == y1) ? 1.0 : 1.0 / ((x1 - x0) * (y1 - y0));
  struct Part {
    int lo, hi;
    double size;
  };
  const auto parts = [](double a, double b) {
    const int ia = static_cast<int>(std::floor(a)), ib = static_cast<int>(std::floor(b));
    if (ia == ib) return std::vector<Part>{{ia, ia, b - a}};
    if (ib == ia + 1) return std::vector<Part>{{ia, ia, (ia + 1) - a}, {ib, ib, b - ib}};
    return std::vector<Part>{{ia, ia, (ia + 1) - a}, {ia + 1, ib - 1, 1.0}, {ib, ib, b - ib}};
  };
  const int ch = Image::bytesPerPixel(image.format());
  double acc[4] = {0, 0, 0, 0};
  for (const Part& column : parts(x0, x1))
    for (const Part& row : parts(y0, y1))
      for (int c = 0; c < ch; ++c)
        acc[c] += bruteSum(image, column.lo, row.lo, column.hi, row.hi, c) * column.size * row.size * weight;
  for (int c = 0; c < ch; ++c) out[c] = static_cast<uint8_t>(std::clamp(std::floor(acc[c] + 0.5), 0.0, 255.0));
}

}  // namespace

TEST(ImageSAT, RealBoxMeansAreTheirPartsSumsToTheBit) {
  // Boxes of one, two and three parts a side, inside the image, over its
  // left and lower edges and beyond them, with and without alpha. (Past the
  // right and upper edges the table's sums count 0, so a box there is no
  // mean of texels; lookups clamp their boxes to the image first.)
  for (const auto format : {Image::kRGBA8Bit, Image::kRGB8Bit}) {
    auto image = randomImage(11, 9, 21, format);
    ImageSAT table(image.get(), nullptr, false, false);
    const int ch = Image::bytesPerPixel(format);
    for (const double x0 : {-2.5, -0.25, 0.0, 0.3, 3.75, 8.5, 10.6})
      for (const double w : {0.0, 0.2, 0.9, 1.4, 2.0, 4.3, 12.0})
        for (const double y0 : {-1.5, 0.0, 0.45, 4.2, 7.9})
          for (const double h : {0.0, 0.35, 1.5, 3.25, 10.0}) {
            if (x0 + w >= image->width || y0 + h >= image->height) continue;
            uint8_t got[4] = {0, 0, 0, 0}, expected[4] = {0, 0, 0, 0};
            table.evaluateSAT(x0, y0, x0 + w, y0 + h, got);
            partsMean(*image, x0, y0, x0 + w, y0 + h, expected);
            for (int c = 0; c < ch; ++c)
              ASSERT_EQ(got[c], expected[c])
                  << "box (" << x0 << ", " << y0 << ") " << w << " x " << h << " channel " << c << " of " << ch;
          }
  }
}

TEST(ImageSAT, LookupsOfBoxMeansGiveTheRealBoxMeansBytes) {
  // Footprints of one texel and more a side (and thin ones long enough to
  // take the box mean alone, and ones running backwards) over every texel,
  // across the edges and beyond them, with and without alpha, on images of
  // one texel, one row, one column and several: the lookup's colour is the
  // clamped box's mean as evaluateSAT gives its bytes, to the bit.
  // A side of the least double makes the box's weight infinite: its
  // means are 255, or NaN where a box sums to 0 (the black image).
  const struct {
    int w, h;
    Image::eImgFormat format;
    bool black;
  } images[] = {{1, 1, Image::kRGB8Bit, false},  {1, 1, Image::kRGBA8Bit, false}, {6, 1, Image::kRGB8Bit, false},
                {1, 5, Image::kRGBA8Bit, false}, {9, 7, Image::kRGB8Bit, false},  {8, 6, Image::kRGBA8Bit, false},
                {5, 4, Image::kRGBA8Bit, true}};
  const struct {
    double w, h;
  } sizes[] = {{1.0, 1.0},  {1.25, 3.5},   {2.75, 2.1},   {3.9, 1.05}, {0.3, 2.6},   {4.5, 0.0},  {6.2, 5.7},
               {12.0, 9.5}, {3.0, 5e-324}, {2.5, 1e-310}, {-1.5, 3.0}, {3.5, -0.75}, {-2.5, -3.0}};
  unsigned seed = 60;
  int boxes = 0;
  for (const auto& im : images) {
    auto image = randomImage(im.w, im.h, ++seed, im.format);
    if (im.black)
      std::fill_n(static_cast<uint8_t*>(image->getPixelBuffer()),
                  static_cast<long>(im.w) * im.h * Image::bytesPerPixel(im.format), 0);
    ImageSAT table(image.get(), nullptr, false, false);
    const int ch = table.hasAlpha() ? 4 : 3;
    for (double x = -1.5; x < im.w + 1; x += 0.375)
      for (double y = -1.0; y < im.h + 1; y += 0.5)
        for (const auto& size : sizes) {
          Color got;
          ASSERT_EQ(table.getFloatPixel(x, y, x + size.w, y + size.h, &got), 0);
          // The box the lookup averages: clamped to the texels, never flat.
          double x0 = std::clamp(x, 0.0, im.w - 1.0), x1 = std::clamp(x + size.w, 0.0, im.w - 1.0);
          double y0 = std::clamp(y, 0.0, im.h - 1.0), y1 = std::clamp(y + size.h, 0.0, im.h - 1.0);
          if (x0 == x1) x1 += 0.001;
          if (y0 == y1) y1 += 0.001;
          const double dx = x1 - x0, dy = y1 - y0;
          if ((dx < 1.0 && dy < 1.0) || ((dx >= 1.0) != (dy >= 1.0) && std::max(dx, dy) <= 2.0)) continue;
          uint8_t v[4] = {0, 0, 0, 255};
          table.evaluateSAT(x0, y0, x1, y1, v);
          const Color expected = ch == 4 ? Color(RGBA8Bit{v[0], v[1], v[2], v[3]}) : Color(RGB8Bit{v[0], v[1], v[2]});
          ASSERT_TRUE(got.r == expected.r && got.g == expected.g && got.b == expected.b && got.a == expected.a)
              << im.w << "x" << im.h << " with " << ch << " channels at " << x << "," << y << " size " << size.w << "x"
              << size.h;
          ++boxes;
        }
    // The real box means themselves at those weights, against their parts'
    // sums.
    for (const double x0 : {0.0, 0.5})
      for (const auto& size : sizes) {
        if (size.w < 0 || size.h < 0 || x0 + size.w >= im.w || size.h >= im.h) continue;
        uint8_t got[4] = {0, 0, 0, 0}, expected[4] = {0, 0, 0, 0};
        table.evaluateSAT(x0, 0.0, x0 + size.w, size.h, got);
        partsMean(*image, x0, 0.0, x0 + size.w, size.h, expected);
        for (int c = 0; c < ch; ++c)
          ASSERT_EQ(got[c], expected[c]) << im.w << "x" << im.h << " box " << x0 << " " << size.w << "x" << size.h;
      }
  }
  EXPECT_GT(boxes, 1000);  // the table reaches the box means, not only the bilinear lookups
}

TEST(ImageSAT, LookupsBilinearBelowOneTexelAndBoxAbove) {
  auto image = randomImage(8, 6, 5);
  ImageSAT table(image.get(), nullptr, false, false);
  auto* px = static_cast<const RGBA8Bit*>(image->getPixelBuffer());
  auto at = [&](int x, int y) { return px[y * 8 + x]; };
  Color c;
  // A point on a texel centre's lower-left corner mixes four texels by halves.
  ASSERT_EQ(table.getFloatPixel(3.0, 2.0, 3.0, 2.0, &c), 0);
  const int left = static_cast<int>(at(2, 1).r + (at(2, 2).r - at(2, 1).r) * 0.5005);
  const int right = static_cast<int>(at(3, 1).r + (at(3, 2).r - at(3, 1).r) * 0.5005);
  EXPECT_EQ(c.r, Color(RGBA8Bit{uint8_t(left + (right - left) * 0.5005), 0, 0, 0}).r);
  // Two texels square: the box mean alone.
  ASSERT_EQ(table.getFloatPixel(1.0, 1.0, 3.0, 3.0, &c), 0);
  uint8_t box[4];
  table.evaluateSAT(1.0, 1.0, 3.0, 3.0, box);
  EXPECT_EQ(c.g, Color(RGBA8Bit{0, box[1], 0, 0}).g);
  // 1.5 x 0.5 texels: half box mean, half the bilinear value of columns 2
  // and 3 (fx 0.25) and rows 1 and 2 (fy 0.75) around the centre.
  Color mixed;
  ASSERT_EQ(table.getFloatPixel(2.0, 2.0, 3.5, 2.5, &mixed), 0);
  table.evaluateSAT(2.0, 2.0, 3.5, 2.5, box);
  const int l = static_cast<int>(at(2, 1).b + (at(2, 2).b - at(2, 1).b) * 0.75);
  const int r = static_cast<int>(at(3, 1).b + (at(3, 2).b - at(3, 1).b) * 0.75);
  const float bilinearB = Color(RGBA8Bit{0, 0, uint8_t(l + (r - l) * 0.25), 0}).b;
  const float boxB = Color(RGBA8Bit{0, 0, box[2], 0}).b;
  EXPECT_FLOAT_EQ(mixed.b, boxB * 0.5f + bilinearB * 0.5f);
  // 2.5 x 0.5: the box mean alone.
  table.getFloatPixel(2.0, 2.0, 4.5, 2.5, &mixed);
  table.evaluateSAT(2.0, 2.0, 4.5, 2.5, box);
  EXPECT_EQ(mixed.b, Color(RGBA8Bit{0, 0, box[2], 0}).b);
}

TEST(ImageSAT, OneTexelAndClampedFootprints) {
  Image dot(1, 1, Image::kRGB8Bit, nullptr, 0);
  const RGB8Bit p{10, 200, 30};
  dot.storageAs<RGB8Bit>()->setPixel(0, 0, &p);
  ImageSAT one(&dot, "dot", false, false);
  EXPECT_FALSE(one.hasAlpha());
  for (double x : {-5.0, 0.0, 0.3, 7.0}) {
    Color c;
    ASSERT_EQ(one.getFloatPixel(x, x, x + 3, x + 0.2, &c), 0);
    EXPECT_EQ(c.g, Color(p).g);
    EXPECT_EQ(c.a, 1.0f);
    float lum;
    one.getChan(c, 3, &lum);
    EXPECT_NEAR(lum, 0.299f * c.r + 0.587f * c.g + 0.114f * c.b, 1e-6);
  }
  float v;
  EXPECT_EQ(one.getChan(Color(), 4, &v), -1);
  // Left of the image: column 0 exactly.
  auto image = randomImage(4, 1, 9, Image::kRGB8Bit);
  ImageSAT row(image.get(), nullptr, false, false);
  Color c;
  row.getFloatPixel(-3, 0, -3, 0, &c);
  EXPECT_EQ(c.r, Color(static_cast<const RGB8Bit*>(image->getPixelBuffer())[0]).r);
  Image none(AFileSpec("missing.tga", 0, 0));
  ImageSAT empty(&none, nullptr, false, false);
  EXPECT_EQ(empty.getFloatPixel(0, 0, 1, 1, &c), -1);
  EXPECT_EQ(empty.evaluateSAT(0, 0), nullptr);
  EXPECT_EQ(empty.remakeImageFromSAT(Color(), true), nullptr);
}

TEST(ImageSAT, PendingTablesKeepTheirImage) {
  Image* image = randomImage(5, 4, 2).release();
  ImageSAT table(image, "kept", true, false);
  EXPECT_EQ(table.remakeImageFromSAT(Color(), false), image);  // the same image, no copy
  int w, h;
  ASSERT_EQ(table.getResolution(&w, &h), 0);
  EXPECT_EQ(w, 5);
  const RGBA8Bit first = static_cast<const RGBA8Bit*>(image->getPixelBuffer())[0];
  ASSERT_NE(table.evaluateSAT(0, 0), nullptr);  // built on first use
  EXPECT_EQ(table.evaluateSAT(0, 0)[3], first.a);
  table.clearShortcutData();
  Image* rebuilt = table.remakeImageFromSAT(Color(0, 0, 0, 1), true);
  ASSERT_NE(rebuilt, nullptr);
  const RGBA8Bit again = static_cast<const RGBA8Bit*>(rebuilt->getPixelBuffer())[0];
  EXPECT_EQ(again.a, 255);
  EXPECT_EQ(again.r, static_cast<int>(first.r * (first.a / 255.0)));  // laid over black
}

TEST(ImageSAT, PremultipliedTablesAndScaledCopies) {
  Image image(2, 2, Image::kRGBA8Bit, nullptr, 0);
  for (int k = 0; k < 4; ++k) {
    const RGBA8Bit p{200, 100, 50, 128};
    image.storageAs<RGBA8Bit>()->setPixel(k % 2, k / 2, &p);
  }
  ImageSAT table(&image, nullptr, false, true);
  EXPECT_EQ(table.evaluateSAT(0, 0)[0], 100u);
  auto big = randomImage(8, 8, 4);
  std::unique_ptr<Image> half(ImageSAT::createScaledImage(big.get(), 4, 4));
  ASSERT_EQ(half->format(), Image::kRGBA8Bit);
  const auto* out = static_cast<const uint8_t*>(half->getPixelBuffer());
  EXPECT_NEAR(out[(1 * 4 + 2) * 4 + 1], bruteMean(*big, 4, 2, 6, 4, 1), 0.5 + 1e-6);
}

}  // namespace

namespace {

// A lookup under one texel as the one-texel box means of the four texels
// around the footprint's centre give it, mixed by the centre's place.
Color boxMeansMixed(ImageSAT& table, double x0, double y0, double x1, double y1) {
  const int w = table.getWidth(), h = table.getHeight();
  x0 = std::clamp(x0, 0.0, w - 1.0), x1 = std::clamp(x1, 0.0, w - 1.0);
  y0 = std::clamp(y0, 0.0, h - 1.0), y1 = std::clamp(y1, 0.0, h - 1.0);
  if (x0 == x1) x1 += 0.001;
  if (y0 == y1) y1 += 0.001;
  const auto around = [](double v0, double v1, int last, int* lo, int* hi) {
    const int i = std::clamp(static_cast<int>(v0 + 0.5), 0, last);
    const double centre = (v0 - i) + (v1 - v0) * 0.5;
    *lo = centre >= 0.5 ? i : std::max(i - 1, 0);
    *hi = centre >= 0.5 ? std::min(i + 1, last) : i;
    return std::clamp(centre >= 0.5 ? centre - 0.5 : centre + 0.5, 0.0, 1.0);
  };
  int left, right, lower, upper;
  const double fx = around(x0, x1, w - 1, &left, &right), fy = around(y0, y1, h - 1, &lower, &upper);
  uint8_t a[4], b[4], c[4], d[4], v[4] = {0, 0, 0, 0};
  table.evaluateSAT(left, lower, left, lower, a);
  table.evaluateSAT(left, upper, left, upper, b);
  table.evaluateSAT(right, lower, right, lower, c);
  table.evaluateSAT(right, upper, right, upper, d);
  for (int k = 0; k < (table.hasAlpha() ? 4 : 3); ++k) {
    const int l = static_cast<int>(a[k] + (b[k] - a[k]) * fy), r = static_cast<int>(c[k] + (d[k] - c[k]) * fy);
    v[k] = static_cast<uint8_t>(std::clamp(static_cast<int>(l + (r - l) * fx), 0, 255));
  }
  return table.hasAlpha() ? Color(RGBA8Bit{v[0], v[1], v[2], v[3]}) : Color(RGB8Bit{v[0], v[1], v[2]});
}

}  // namespace

TEST(ImageSAT, LookupsUnderOneTexelMixTheOneTexelBoxMeans) {
  // Images of one texel, one row, one column and several, with and without
  // alpha, of 8 and 16 bits a channel, premultiplied, and kept with their
  // sums built at the first lookup; footprints over every texel, its edges
  // and beyond the image.
  const struct {
    int w, h;
    Image::eImgFormat format;
    bool keep, premultiply;
  } cases[] = {{1, 1, Image::kRGBA8Bit, false, false}, {5, 1, Image::kRGB8Bit, false, false},
               {1, 4, Image::kRGBA8Bit, false, false}, {7, 6, Image::kRGB8Bit, false, false},
               {9, 5, Image::kRGBA8Bit, false, false}, {6, 5, Image::kRGBA8Bit, true, false},
               {5, 7, Image::kRGB8Bit, true, true},    {6, 4, Image::kRGBA8Bit, false, true},
               {5, 3, Image::kRGBA16Bit, false, false}};
  unsigned seed = 40;
  for (const auto& c : cases) {
    auto image = randomImage(c.w, c.h, ++seed, c.format);
    // A kept image belongs to its table.
    ImageSAT table(c.keep ? image.release() : image.get(), nullptr, c.keep, c.premultiply);
    for (double x = -1.25; x < c.w + 1; x += 0.3125)
      for (double y = -1.25; y < c.h + 1; y += 0.3125)
        for (const double size : {0.0, 0.4, 0.9}) {
          Color got;
          ASSERT_EQ(table.getFloatPixel(x, y, x + size, y + size * 0.5, &got), 0);
          const Color expected = boxMeansMixed(table, x, y, x + size, y + size * 0.5);
          ASSERT_TRUE(got.r == expected.r && got.g == expected.g && got.b == expected.b && got.a == expected.a)
              << c.w << "x" << c.h << (c.keep ? " kept" : "") << (c.premultiply ? " premultiplied" : "") << " at " << x
              << "," << y << " size " << size;
        }
  }
}
