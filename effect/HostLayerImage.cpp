/*
 * Copies a layer into an 8-bit image one row at a time, turning the rows over and ARGB into RGB or
 * RGBA, and then builds the summed-area table from that image. The offsets are split into a
 * whole-pixel shift, which picks the source pixels, and a fraction, which gives four bilinear
 * weights; both wrap at the edges. An unusable or oversized layer gives null, whereas a row that
 * the image refuses throws.
 */
#include "effect/HostLayerImage.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/Failure.h"
#include "effect/HostPixelCopy.h"
#include "materials/Image.h"
#include "materials/ImageSAT.h"

namespace {

// A layer larger than this is no picture the cache can hold.
constexpr long long kMaxLayerPixels = 1ll << 28;

// Brought into [0, size) by whole sizes.
double wrapInto(double v, double size) {
  // fmod keeps the sign of v, so a negative remainder needs one more size: -25 in a width of 100
  // becomes 75.
  const double wrapped = std::fmod(v, size);
  return wrapped < 0 ? wrapped + size : wrapped;
}

long wrapIndex(long i, long size) {
  const long m = i % size;
  return m < 0 ? m + size : m;
}

}  // namespace

std::unique_ptr<ImageSAT> ExtractImageFromLayer(const PF_LayerDef& layer, const char* name, double offsetX,
                                                double offsetY, bool checkAlpha) {
  // The width is widened before the multiplication, so the product cannot overflow an int ahead of
  // the comparison.
  if (!LayerUsable(&layer) || (long long)layer.width * layer.height > kMaxLayerPixels) return nullptr;
  const long w = layer.width, h = layer.height;
  const long stride = long(layer.rowbytes) & ~3L;
  const auto* base = static_cast<const uint8_t*>(layer.data);
  // Pixel (x, j) of the layer, alpha first, j an image row (0 at the bottom).
  auto at = [&](long x, long j) { return base + (h - 1 - j) * stride + x * 4; };

  bool alpha = false;
  // Ends at the first pixel that is not opaque. Without checkAlpha it never runs, and the image
  // gets three channels.
  for (long j = 0; checkAlpha && !alpha && j < h; ++j)
    for (long x = 0; x < w && !alpha; ++x) alpha = at(x, j)[0] < 255;
  const int channels = alpha ? 4 : 3;
  auto image = std::make_unique<Image>(int(w), int(h), channels, 8, name, 0, false);

  const double ox = wrapInto(double(w) * offsetX, double(w));
  const double oy = wrapInto(double(h) * offsetY, double(h));
  const bool shifted = ox != 0.0 || oy != 0.0;
  const double fx = ox - std::trunc(ox), fy = oy - std::trunc(oy);
  const long ix = long(ox), iy = long(oy);
  // The four weights sum to 1; the allowance keeps a uniform layer's value
  // from losing one step to rounding before the truncation.
  const double weights[4] = {fx * fy, fy * (1 - fx), fx * (1 - fy), (1 - fx) * (1 - fy)};
  constexpr double kAllowance = 1e-7;

  std::vector<uint8_t> row(size_t(w) * size_t(channels));
  for (long j = 0; j < h; ++j) {
    const long y0 = wrapIndex(j - iy, h), y1 = wrapIndex(y0 - 1, h);
    for (long x = 0; x < w; ++x) {
      uint8_t* out = row.data() + x * channels;
      uint8_t argb[4];
      if (!shifted) {
        const uint8_t* p = at(x, j);
        for (int c = 0; c < 4; ++c) argb[c] = p[c];
      } else {
        // With ox = 2.25, column 5 reads x0 = 3 at weight 0.75 and x1 = 2 at weight 0.25, so the
        // picture moves towards higher columns.
        const long x0 = wrapIndex(x - ix, w), x1 = wrapIndex(x0 - 1, w);
        const uint8_t* corners[4] = {at(x1, y1), at(x0, y1), at(x1, y0), at(x0, y0)};
        for (int c = 0; c < 4; ++c) {
          double v = kAllowance;
          for (int k = 0; k < 4; ++k) v += double(corners[k][c]) * weights[k];
          argb[c] = uint8_t(std::min(255.0, std::trunc(v)));
        }
      }
      out[0] = argb[1];
      out[1] = argb[2];
      out[2] = argb[3];
      if (alpha) out[3] = argb[0];
    }
    // The pixel type must match the channel count chosen above, because row is packed with exactly
    // that many bytes per pixel.
    const bool stored =
        alpha ? image->storageAs<RGBA8Bit>()->setScan(int(j), reinterpret_cast<RGBA8Bit*>(row.data())) == 0
              : image->storageAs<RGB8Bit>()->setScan(int(j), reinterpret_cast<RGB8Bit*>(row.data())) == 0;
    if (!stored) throw Failure::allocation("a layer map's image");
  }
  auto table = std::make_unique<ImageSAT>(image.get(), name, false, false);
  return table;
}
