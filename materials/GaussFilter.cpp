/*
 * Computes blurred pixels one at a time: gaussSide gives the kernel's side, createGaussFilter
 * fills it, and the filter functions pass it to convolve and store the result in an image or a
 * byte buffer. Source pixels are read through readRGBA, which hides the storage format and clamps
 * positions at the border. The contrast functions use the same reader to tell whether a pixel's
 * surroundings differ from it.
 */
#include "materials/GaussFilter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "materials/Image.h"

namespace {

// A pixel of an RGB8Bit or RGBA8Bit image as RGBA, the position clamped.
RGBA8Bit readRGBA(Image* image, int x, int y) {
  // Repeats the edge pixels; the image must be at least 1 x 1, or the clamp's limits would be
  // reversed.
  x = std::clamp(x, 0, image->width - 1);
  y = std::clamp(y, 0, image->height - 1);
  if (auto* s = image->storageAs<RGBA8Bit>()) {
    if (s->pixels) return s->pixels[x + static_cast<long>(y) * image->width];
    RGBA8Bit p;
    s->getPixel(x, y, &p);
    return p;
  }
  // An RGB image reads as opaque, and an image in neither format as opaque black.
  auto* s3 = image->storageAs<RGB8Bit>();
  RGB8Bit p{0, 0, 0};
  if (s3 && s3->pixels)
    p = s3->pixels[x + static_cast<long>(y) * image->width];
  else if (s3)
    s3->getPixel(x, y, &p);
  return {p.r, p.g, p.b, 255};
}

inline uint8_t toByte(float sum) {
  // Written as a negated test so that NaN also gives 0. Fractions are cut off: 254.9 becomes 254.
  if (!(sum > 0.0f)) return 0;
  if (sum >= 255.0f) return 255;
  return static_cast<uint8_t>(sum);
}

// The weighted sums around (x, y); with alpha, transparent taps give no
// colour and the colour is the average of the others.
RGBA8Bit convolve(const float* kernel, int n, int x, int y, Image* source, bool alpha) {
  const int h = (n - 1) / 2;
  float r = 0, g = 0, b = 0, a = 0;
  double transparent = 0;
  for (int dy = -h; dy <= h; ++dy)
    for (int dx = -h; dx <= h; ++dx) {
      const float w = kernel[(dy + h) * n + (dx + h)];
      const RGBA8Bit p = readRGBA(source, x + dx, y + dy);
      if (alpha) {
        a += p.a * w;
        if (p.a == 0) {
          transparent += w;
          continue;
        }
      }
      r += p.r * w, g += p.g * w, b += p.b * w;
    }
  if (alpha && transparent > 0) {
    // Makes up for the weight of the skipped taps: if they hold a quarter of it, the colour sums
    // are multiplied by 1 / 0.75. With nothing but transparent taps the colour is 0. Alpha is not
    // rescaled.
    const float k = transparent < 1.0 ? static_cast<float>(1.0 / (1.0 - transparent)) : 0.0f;
    r *= k, g *= k, b *= k;
  }
  return {toByte(r), toByte(g), toByte(b), toByte(a)};
}

}  // namespace

int gaussSide(float radius) {
  if (!(radius > 0.0f)) return 0;
  // Radius 0.5 gives 1, radius 1 gives 3 and radius 2 gives 5, so the side is odd and has a
  // centre.
  return 2 * static_cast<int>(std::ceil(radius - 0.5f)) + 1;
}

// The kernel needs room for n * n floats, with n odd. For radius 1 and n 3 the raw weights are 1
// at the centre, 0.25 beside it and 0.0625 at the corners; they total 2.25, so the centre ends at
// about 0.444.
void createGaussFilter(float radius, int n, float* kernel) {
  const int h = (n - 1) / 2;
  float total = 0;
  for (int dy = -h; dy <= h; ++dy)
    for (int dx = -h; dx <= h; ++dx) {
      const double u = n == 1 ? 0.0 : dx / radius, v = n == 1 ? 0.0 : dy / radius;
      total += kernel[(dy + h) * n + (dx + h)] = static_cast<float>(std::pow(2.0, -2.0 * (u * u + v * v)));
    }
  for (int k = 0; k < n * n; ++k) kernel[k] /= total;
}

void filterRGB8Bit(const float* kernel, int n, int x, int y, Image* source, Image* destination) {
  const RGBA8Bit p = convolve(kernel, n, x, y, source, false);
  const RGB8Bit q{p.r, p.g, p.b};
  destination->storageAs<RGB8Bit>()->setPixel(x, y, &q);
}

void filterRGBA8Bit(const float* kernel, int n, int x, int y, Image* source, Image* destination) {
  const RGBA8Bit p = convolve(kernel, n, x, y, source, true);
  destination->storageAs<RGBA8Bit>()->setPixel(x, y, &p);
}

// Rows are found by rowBytes, which may include padding. Nothing is checked against the buffer's
// size, so (x, y) must lie inside it.
void filterToARGB8(const float* kernel, int n, int x, int y, Image* source, int, int rowBytes, int,
                   unsigned char* buffer) {
  const RGBA8Bit p = convolve(kernel, n, x, y, source, true);
  unsigned char* out = buffer + static_cast<long>(y) * rowBytes + 4L * x;
  out[0] = p.a, out[1] = p.r, out[2] = p.g, out[3] = p.b;
}

void filterToBGRA8(const float* kernel, int n, int x, int y, Image* source, int, int rowBytes, int,
                   unsigned char* buffer) {
  const RGBA8Bit p = convolve(kernel, n, x, y, source, true);
  unsigned char* out = buffer + static_cast<long>(y) * rowBytes + 4L * x;
  out[0] = p.b, out[1] = p.g, out[2] = p.r, out[3] = p.a;
}

RGBA8Bit contrastThresholds(float amount) {
  // An amount of 2 gives 204 and 154, while the third, 306, is clamped to 255.
  auto t = [amount](float scale) { return static_cast<uint8_t>(std::clamp(static_cast<int>(amount * scale), 0, 255)); };
  return {t(102), t(77), t(153), 0};
}

bool contrastCheckRGBA8Bit(int x, int y, float radius, const RGBA8Bit& thresholds, Image* image, int width,
                           int height) {
  if (radius < 1.0f) return false;
  const int r = static_cast<int>(std::floor(radius));
  const RGBA8Bit p0 = readRGBA(image, x, y);
  for (int i = std::max(x - r, 0); i <= std::min(x + r, width - 1); ++i) {
    if (i == x) continue;
    // The reach shrinks by one for each column away from x. With r = 2 the four diagonal
    // neighbours are compared; with r = 1 none are.
    const int reach = r - std::abs(i - x);
    for (int j = std::max(y - reach, 0); j <= std::min(y + reach, height - 1); ++j) {
      if (j == y) continue;
      const RGBA8Bit p = readRGBA(image, i, j);
      // A difference equal to the threshold does not count, and alpha is ignored.
      if (std::abs(p.r - p0.r) > thresholds.r || std::abs(p.g - p0.g) > thresholds.g ||
          std::abs(p.b - p0.b) > thresholds.b)
        return true;
    }
  }
  return false;
}
