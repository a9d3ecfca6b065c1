/*
 * Supplies the two per-pixel steps of writing a frame into a picture: backgroundAt picks the
 * colour behind a pixel, compositeOver blends the pixel over it.
 */
#include "render/driver/TorvaRendererComposite.h"

#include <algorithm>

#include "materials/ImageMap.h"
#include "materials/ImageMedia.h"

namespace {

// Clamps first because casting an out-of-range double is undefined; the fraction is dropped, so
// 39.9 gives 39.
unsigned char byteOf(double v) { return static_cast<unsigned char>(std::clamp(v, 0.0, 255.0)); }

}  // namespace

void compositeOver(const unsigned char rgba[4], const Color& bg, bool keepAlpha, unsigned char* out) {
  const double f = rgba[3] / 255.0;
  const double back[3] = {bg.r, bg.g, bg.b};
  unsigned char c[3];
  for (int k = 0; k < 3; ++k) c[k] = byteOf(rgba[k] * f + back[k] * 255.0 * (1.0 - f));
  const unsigned char alpha = keepAlpha ? byteOf(rgba[3] + (1.0 - f) * bg.a * 255.0) : 255;
  // Alpha 0 would divide by zero. With keepAlpha, red 200 at alpha 51 over black of alpha 0 blends
  // to 40, then returns to 200.
  if (alpha >= 1 && alpha <= 254)
    for (unsigned char& v : c) v = byteOf(v * 255.0 / alpha);
  out[0] = alpha;
  out[1] = c[0];
  out[2] = c[1];
  out[3] = c[2];
}

Color backgroundAt(ImageMap* media, int mw, int mh, long x, long y, long w, long h, const Color& fallback) {
  if (!media || w < 1 || h < 1) return fallback;
  const double time = ImageMedia::m_CurrentTime;
  Color m;
  int used = 0;
  // The vertical coordinate is flipped for the media: in a 100-row frame, y 0 reads row 99, or the
  // span 0.99 to 1.
  const int answer =
      mw == w && mh == h
          ? media->evaluateExact(static_cast<double>(x), static_cast<double>(h - 1 - y), time, &used, &m)
          : media->evaluate(static_cast<double>(x) / w, 1.0 - static_cast<double>(y + 1) / h,
                            static_cast<double>(x + 1) / w, 1.0 - static_cast<double>(y) / h, time, &used, &m);
  return answer == 0 && used ? m : fallback;
}
