// Edges of masks (a one-pixel outline or a soft band along the border),
// glows outside or inside a shape, and a blur limited to high-contrast
// pixels. Inside means alpha 128 or more.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "materials/Image.h"
#include "materials/ImageMask.h"

using namespace image_mask;

namespace {

// Cuts toward zero, so 99.9 becomes 99; createGlow uses it to get whole alpha values.
inline int T(double x) { return static_cast<int>(x); }

// The channel a selector names: its highest bit (8 alpha, 4 blue, 2 green, 1 red).
uint8_t& selected(RGBA8Bit& p, int selector) {
  // The order of the tests decides: selector 9 (8 + 1) stops at alpha and never reaches red. With
  // none of the bits 8, 4 and 2 set the answer is red, also for 0.
  if (selector & 8) return p.a;
  if (selector & 4) return p.b;
  if (selector & 2) return p.g;
  return p.r;
}

}  // namespace

// Walks each row from left to right and marks where inside runs begin and end, along with run
// pixels that have an outside pixel in the row before or after. The tests read saved, untreated
// rows and results go to out, so selector 8, which overwrites the very alpha under test, cannot
// disturb later decisions.
int Image::findEdges(Bounds2* region, int selector) {
  auto* s = storageAs<RGBA8Bit>();
  if (!s || width < 1 || height < 1 || (region && region->isNull())) return 0;
  const PixelRange r = rangeOf(region, width, height, 1.0);
  std::vector<RGBA8Bit> below(static_cast<size_t>(width)), row(static_cast<size_t>(width)),
      above(static_cast<size_t>(width)), out(static_cast<size_t>(width));
  auto inside = [](const RGBA8Bit& p) { return p.a >= 128; };
  for (int y = r.y0; y <= r.y1; ++y) {
    s->getScan(y, row.data());
    // Fetched before that row gets treated. On the picture's last row above keeps old data, but
    // the border branch takes the inside pixels there before it is read.
    if (y + 1 < height) s->getScan(y + 1, above.data());
    out = row;
    bool previous = false;
    for (int x = r.x0; x <= r.x1; ++x) {
      const bool in = inside(row[x]);
      const bool border = x == 0 || x == width - 1 || y == 0 || y == height - 1;
      uint8_t& channel = selected(out[x], selector);
      if (in && border) {
        channel = 255, previous = true;
      } else if (previous && !in) {
        // A run's end shows only one step late, so the pixel to the left is marked now. Alphas 0,
        // 200, 200, 200, 0 with inside rows on both sides give 0, 255, 0, 255, 0: the third 200
        // first gets 0 and is set here.
        channel = 0, selected(out[x - 1], selector) = 255, previous = false;
      } else if (!previous && in) {
        channel = 255, previous = true;
      } else if (!in) {
        channel = 0;
      } else {
        // The first treated row has no saved row below: it counts as outside.
        const bool belowOutside = y == r.y0 || !inside(below[x]);
        // Reading x + 1 stays within the row, because an inside pixel of the last column went to
        // the border branch.
        channel = !inside(row[x + 1]) ? 0 : (belowOutside || !inside(above[x])) ? 255 : 0;
      }
    }
    s->setScan(y, out.data());
    below = row;  // the row as it was before treatment
  }
  return 0;
}

// Hardens the selected channel to 0 or 255 and blurs it, so that values in between arise near a
// change; those then become the band.
int Image::findEdges(double band, Bounds2* region, int selector) {
  auto* s = storageAs<RGBA8Bit>();
  if (!s || width < 1 || height < 1) return 0;
  PixelRange r = rangeOf(region, width, height);
  for (int y = r.y0; y <= r.y1; ++y)
    for (int x = r.x0; x <= r.x1; ++x) {
      RGBA8Bit p;
      s->getPixel(x, y, &p);
      uint8_t& c = selected(p, selector);
      c = c >= 128 ? 255 : 0;
      s->setPixel(x, y, &p);
    }
  blurBox(static_cast<float>(band), region, selector + 32, nullptr, nullptr, nullptr, nullptr, 1.0);
  if (region && region->isNull()) return 0;
  // Worked out again because blurBox got the region by pointer and may have changed its bounds.
  r = rangeOf(region, width, height);
  for (int y = r.y0; y <= r.y1; ++y)
    for (int x = r.x0; x <= r.x1; ++x) {
      RGBA8Bit p;
      s->getPixel(x, y, &p);
      const int v = selected(p, selector);
      // Values from 250 count as solid: 249 becomes 255, but 250 becomes 0. With selector 9 alpha
      // is measured, and both alpha and red receive the mark.
      const uint8_t mark = v >= 1 && v <= 249 ? 255 : 0;
      for (int bit : {1, 2, 4, 8})
        if (selector & bit) selected(p, bit) = mark;
      s->setPixel(x, y, &p);
    }
  return 0;
}

bool Image::isHighContrastPixel(int x, int y, double threshold) {
  auto* s = storageAs<RGBA8Bit>();
  if (!s) return false;
  RGBA8Bit centre;
  s->getPixel(x, y, &centre);
  static const int kNeighbours[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};
  for (const auto& d : kNeighbours) {
    const int nx = x + d[0], ny = y + d[1];
    if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
    RGBA8Bit p;
    s->getPixel(nx, ny, &p);
    // The threshold is a fraction of the channel range: 0.2 is passed on as 51. The first hit ends
    // the search.
    if (centre.isHighContrast(&p, threshold * 255.0)) return true;
  }
  return false;
}

int Image::blurContrastAreas(double blurSize, double threshold, Bounds2* region) {
  if (m_format != kRGBA8Bit || width < 1 || height < 1) return -1;
  std::unique_ptr<Image> copy;
  std::vector<uint8_t> mask;
  try {
    copy.reset(crop(0, 0, 0, 0, false));
    mask.assign(static_cast<size_t>(width) * height, 0);
  } catch (...) {
    return -1;
  }
  copy->blurBoxGauss(static_cast<float>(blurSize), region, 1 + 2 + 4 + 8, nullptr, 1.0);
  if (region && region->isNull()) return 0;
  const PixelRange r = rangeOf(region, width, height);
  // All decisions fall before the first pixel is replaced: isHighContrastPixel reads neighbours
  // from this picture, and blurred ones would alter the answer for the pixels that follow.
  for (int y = r.y0; y <= r.y1; ++y)
    for (int x = r.x0; x <= r.x1; ++x)
      mask[static_cast<size_t>(y) * width + x] = isHighContrastPixel(x, y, threshold) ? 1 : 0;
  for (int y = r.y0; y <= r.y1; ++y)
    for (int x = r.x0; x <= r.x1; ++x)
      if (mask[static_cast<size_t>(y) * width + x]) {
        RGBA8Bit p;
        copy->storageAs<RGBA8Bit>()->getPixel(x, y, &p);
        storageAs<RGBA8Bit>()->setPixel(x, y, &p);
      }
  return 0;
}

int Image::createOuterGlow(double size, Bounds2* region, bool boxOnly, Image* keeper) {
  return createGlow(size, region, boxOnly, keeper, true);
}

int Image::createInnerGlow(double size, Bounds2* region, bool boxOnly, Image* keeper) {
  return createGlow(size, region, boxOnly, keeper, false);
}

// Combines the alpha from before the blur with the blurred one: the outer glow keeps blurred alpha
// where the shape was not solid, the inner one keeps what the blur took away inside it.
int Image::createGlow(double size, Bounds2* region, bool boxOnly, Image* keeper, bool outer) {
  auto* s = storageAs<RGBA8Bit>();
  if (!s || width < 1 || height < 1 || (region && region->isNull())) return 0;
  auto* keep = keeper ? keeper->storageAs<RGBA8Bit>() : nullptr;
  PixelRange r = rangeOf(region, width, height);
  for (int y = r.y0; y <= r.y1; ++y)
    for (int x = r.x0; x <= r.x1; ++x) {
      RGBA8Bit p;
      s->getPixel(x, y, &p);
      if (keep) {
        keep->setPixel(x, y, &p);
      } else {
        // Without a keeper, red carries the old alpha past the blur, which then runs with flag 8
        // alone. The picture's own red is lost.
        p.r = p.a;  // the alpha from before the blur
        s->setPixel(x, y, &p);
      }
    }
  const int flags = keep ? 1 + 2 + 4 + 8 : 8;
  if (boxOnly)
    blurBox(static_cast<float>(size), region, flags, nullptr, nullptr, nullptr, nullptr, 1.0);
  else
    blurBoxGauss(static_cast<float>(size), region, flags, nullptr, 1.0);
  r = rangeOf(region, width, height);
  for (int y = r.y0; y <= r.y1; ++y)
    for (int x = r.x0; x <= r.x1; ++x) {
      RGBA8Bit p, before{0, 0, 0, 0};
      s->getPixel(x, y, &p);
      if (keep) keep->getPixel(x, y, &before);
      const int o = keep ? before.a : p.r, a = p.a;
      double v;
      if (outer) {
        if (o == 255) {
          p.a = 0;
          s->setPixel(x, y, &p);
          continue;
        }
        v = T((255 - o) / 255.0 * a);
      } else {
        if (o == 0) {
          p.a = 0;
          s->setPixel(x, y, &p);
          continue;
        }
        v = T(o / 255.0 * (255 - a));
      }
      // Raises the alpha by 1 / 0.85, and 216.75 is 255 * 0.85: 100 becomes 117, 216 becomes 254
      // and 217 becomes 255.
      p.a = v > 216.75 ? 255 : static_cast<uint8_t>(std::min(T(v * 1.1764705882352942), 255));
      s->setPixel(x, y, &p);
    }
  return 0;
}
