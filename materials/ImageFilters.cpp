// Gaussian blurs of finished pictures and the grey-level stretch.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "core/Failure.h"
#include "materials/GaussFilter.h"
#include "materials/Image.h"

namespace {

// Returns n * n weights; a failed allocation leaves as a Failure that names the kernel.
std::vector<float> gaussKernel(float radius, int n) {
  std::vector<float> kernel;
  try {
    kernel.resize(static_cast<size_t>(n) * n);
  } catch (const std::bad_alloc&) {
    throw Failure::allocation("Gaussian kernel");
  }
  createGaussFilter(radius, n, kernel.data());
  return kernel;
}

// An untouched copy of an 8-bit image, row by row, under the budget.
std::unique_ptr<Image> copyOf(Image& image, long maxMemory) {
  auto copy = std::make_unique<Image>(image.width, image.height, image.format(), nullptr, maxMemory);
  // The generic lambda is compiled for each storage type that withStorage passes, and Pixel
  // follows from it. Rows therefore move in their own format, without a conversion through Color.
  withStorage(image, 0, [&](auto* from) {
    if (!from) return 0;  // pixels cleared: the copy stays blank
    using Storage = std::remove_pointer_t<decltype(from)>;
    using Pixel = std::remove_pointer_t<decltype(Storage::pixels)>;
    std::vector<Pixel> row(static_cast<size_t>(image.width));
    for (int y = 0; y < image.height; ++y) {
      from->getScan(y, row.data());
      copy->storageAs<Pixel>()->setScan(y, row.data());
    }
    return 0;
  });
  return copy;
}

// A 4-byte buffer blurred in place; channels gives the byte of red, green,
// blue and alpha within a pixel.
int blurBuffer(bool contrast, float radius, float amount, int width, int rowBytes, int height, unsigned char* pixels,
               long maxMemory, const int (&channels)[4], bool argb) {
  const int n = gaussSide(radius);
  if (n == 0 || width < 1 || height < 1) return 0;
  const std::vector<float> kernel = gaussKernel(radius, n);
  // The filter reads neighbours from this copy while the results go into pixels; reading the
  // buffer itself would blur values that were blurred already.
  Image source(width, height, Image::kRGBA8Bit, nullptr, maxMemory);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // Rows are rowBytes apart, which may be more than 4 * width.
      const unsigned char* p = pixels + static_cast<long>(y) * rowBytes + 4L * x;
      const RGBA8Bit q{p[channels[0]], p[channels[1]], p[channels[2]], p[channels[3]]};
      source.storageAs<RGBA8Bit>()->setPixel(x, y, &q);
    }
  const RGBA8Bit thresholds = contrastThresholds(amount);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // A pixel that fails the check is skipped and keeps its original bytes in the buffer.
      if (contrast && !contrastCheckRGBA8Bit(x, y, radius, thresholds, &source, width, height)) continue;
      if (argb)
        filterToARGB8(kernel.data(), n, x, y, &source, width, rowBytes, height, pixels);
      else
        filterToBGRA8(kernel.data(), n, x, y, &source, width, rowBytes, height, pixels);
    }
  return 0;
}

}  // namespace

int Image::blurGaussARGB8(bool contrast, float radius, float amount, int width, int rowBytes, int height,
                          unsigned char* pixels, long maxMemory) {
  // Red, green and blue lie in bytes 1 to 3 and alpha in byte 0. The list and the last flag must
  // agree, as one steers the reading and the other the writing.
  return blurBuffer(contrast, radius, amount, width, rowBytes, height, pixels, maxMemory, {1, 2, 3, 0}, true);
}

int Image::blurGaussBGRA8(bool contrast, float radius, float amount, int width, int rowBytes, int height,
                          unsigned char* pixels, long maxMemory) {
  return blurBuffer(contrast, radius, amount, width, rowBytes, height, pixels, maxMemory, {2, 1, 0, 3}, false);
}

int Image::blurGauss(bool contrast, float radius, float amount, long maxMemory) {
  if (m_format != kRGB8Bit && m_format != kRGBA8Bit) return -1;
  const int n = gaussSide(radius);
  if (n == 0 || width < 1 || height < 1) return 0;  // no radius: nothing to blur
  const std::vector<float> kernel = gaussKernel(radius, n);
  std::unique_ptr<Image> copy = copyOf(*this, maxMemory);
  const RGBA8Bit thresholds = contrastThresholds(amount);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      if (contrast && !contrastCheckRGBA8Bit(x, y, radius, thresholds, copy.get(), width, height)) continue;
      if (m_format == kRGBA8Bit)
        filterRGBA8Bit(kernel.data(), n, x, y, copy.get(), this);
      else
        filterRGB8Bit(kernel.data(), n, x, y, copy.get(), this);
    }
  return 0;
}

// Grows the caller's region in place by n on each side, so after the call it describes the treated
// area: 10 to 20 with n = 5 becomes 5 to 25. A region for which isNull holds is not grown, and
// nothing is blurred.
int Image::blurGauss(float radius, Bounds2* region) {
  if (m_format > kRGBA8Bit) return -1;
  const int n = gaussSide(radius);
  if (n == 0 || width < 1 || height < 1) return 0;
  if (region && !region->isNull()) {
    region->minX -= n, region->minY -= n;
    region->maxX += n, region->maxY += n;
  }
  const std::vector<float> kernel = gaussKernel(radius, n);
  std::unique_ptr<Image> copy = copyOf(*this, 0);
  // Only the pixels of the grown region are treated, within the picture.
  int x0 = 0, y0 = 0, x1 = width - 1, y1 = height - 1;
  if (region) {
    if (region->isNull()) return 0;
    // Rounds inward to whole pixels: 2.3 to 7.8 covers 3 to 7. Low limits are raised to -1 and
    // high ones cut to 1e9 before the cast, since a double beyond the int range cannot be
    // converted.
    x0 = std::max(x0, static_cast<int>(std::ceil(std::max(region->minX, -1.0))));
    y0 = std::max(y0, static_cast<int>(std::ceil(std::max(region->minY, -1.0))));
    x1 = std::min(x1, static_cast<int>(std::floor(std::min(region->maxX, 1e9))));
    y1 = std::min(y1, static_cast<int>(std::floor(std::min(region->maxY, 1e9))));
  }
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      if (m_format == kRGBA8Bit)
        filterRGBA8Bit(kernel.data(), n, x, y, copy.get(), this);
      else
        filterRGB8Bit(kernel.data(), n, x, y, copy.get(), this);
    }
  return 0;
}

// Turns the picture grey, finds a low cut L and a high cut H in its histogram, and stretches the
// levels between them to 0 to 255. The shares a, b and c are fractions of all pixels; m is a
// number of grey levels.
int Image::distributeBlackWhite(double a, int m, double b, double c) {
  if (width < 1 || height < 1 || (m_format != kRGB8Bit && m_format != kRGBA8Bit)) return 0;
  const double N = static_cast<double>(width) * height;
  double histogram[256] = {};
  std::vector<uint8_t> grey(static_cast<size_t>(width) * height);
  // Runs twice: the first pass fills grey from the colours, the second changes the stored levels.
  // Both write the level to red, green and blue and keep the alpha of a four-channel picture.
  auto forEachPixel = [&](auto apply) {
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        Color colour;
        RGBA8Bit p;
        getPixel(x, y, &colour);
        colour.CvtToRGB(&p);
        uint8_t& g = grey[static_cast<size_t>(y) * width + x];
        apply(p, g);
        if (auto* s = storageAs<RGBA8Bit>()) {
          const RGBA8Bit q{g, g, g, p.a};
          s->setPixel(x, y, &q);
        } else {
          const RGB8Bit q{g, g, g};
          storageAs<RGB8Bit>()->setPixel(x, y, &q);
        }
      }
  };
  forEachPixel([&](const RGBA8Bit& p, uint8_t& g) {
    // Weighted brightness, cut to a whole level: 200, 100, 50 gives 59.8 + 58.7 + 5.7 = 124.2,
    // stored as 124.
    g = static_cast<uint8_t>(std::min(255, static_cast<int>(0.299 * p.r + 0.587 * p.g + 0.114 * p.b)));
    histogram[g] += 1.0;
  });
  auto f = [&](int k) { return histogram[k] / N; };

  // Low cut.
  int lo = 255;
  // Finds the darkest level at which the running share exceeds a: with a = 0.01 and 1000 pixels,
  // the eleventh darkest pixel sets lo.
  double total = 0;
  for (int k = 0; k <= 254; ++k)
    if ((total += f(k)) > a) {
      lo = k;
      break;
    }
  int s = 255;
  for (int k = lo; k < 255; ++k)
    if (f(k) > b) {
      s = k;
      break;
    }
  // Tests whether the peak at s is narrow and followed by a gap. With s = 10 and m = 4, levels 10
  // to 13 together may hold at most c, which brings j to 14.
  int j = s;
  total = 0;
  while (j < 255 && j < s + m) {
    if ((total += f(j)) > c) break;
    ++j;
  }
  // Levels 14 to 17 must then hold at most b each, which brings j to 18, that is s + 2 * m. From
  // there j moves on over levels of at most a.
  if (j > 0 && j == s + m) {
    while (j < 255 && j < s + 2 * m && f(j) <= b) ++j;
    if (j == s + 2 * m)
      while (j < 255 && f(j) <= a) ++j;
  }
  // With the full gap found, the cut jumps past the dark peak to j; otherwise it stays at lo.
  const int L = j >= s + 2 * m ? j : lo;

  // High cut, the mirror image.
  int hi = 0;
  total = 0;
  for (int k = 255; k >= 1; --k)
    if ((total += f(k)) > a) {
      hi = k;
      break;
    }
  // Looks downward for the first level with a share above b. With t = 240 and m = 4, levels 240 to
  // 237 are summed against c and 236 to 233 tested against b, so j ends at 232 or lower.
  int t = hi;
  while (t > 0 && f(t) <= b) --t;
  j = t;
  int q = 0;
  total = 0;
  while (q < m && j > 0) {
    if ((total += f(j)) > c) break;
    ++q, --j;
  }
  if (j > 0 && q == m) {
    while (j > 0 && t - j < 2 * m && f(j) <= b) --j;
    if (t - j == 2 * m)
      while (j > 0 && f(j) <= a) --j;
  }
  const int H = t - j >= 2 * m ? j : hi;

  // These cuts would change no level, so the second pass is spared; the picture is already grey by
  // now.
  if (L == 0 && H == 255) return 0;
  // With equal cuts the result is pure black and white, and 1.0 merely avoids a division by zero.
  const double scale = L == H ? 1.0 : 255.0 / (H - L);
  forEachPixel([&](const RGBA8Bit&, uint8_t& g) {
    // With L = 20 and H = 220 the scale is 1.275, so level 120 becomes 127, while 20 and below
    // give 0 and 220 and above give 255.
    g = g >= H ? 255 : g > L ? static_cast<uint8_t>(static_cast<int>((g - L) * scale)) : 0;
  });
  return 0;
}
