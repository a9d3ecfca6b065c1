// Box blurs of masks through a summed-area table: whole box averages in
// constant time per pixel, interpolated between two box sizes for a
// fractional size, colours averaged over the opaque pixels of a box only.
// Three passes at two thirds of the size stand in for a Gaussian blur.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "core/Failure.h"
#include "materials/Image.h"
#include "materials/ImageMask.h"

using namespace image_mask;

namespace {

// kCoverage stores the alpha averaged over the box area in the selected colours and leaves alpha
// as it was; it wins over kAlpha. kWholeBox and kNoBlend both skip the mix with the next larger
// box.
constexpr int kRed = 1, kGreen = 2, kBlue = 4, kAlpha = 8, kCoverage = 16, kWholeBox = 32, kNoBlend = 64;

inline int T(double x) { return static_cast<int>(x); }
inline uint8_t byteOf(int v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); }

// 1 / i from the table, or computed where the table is too short.
inline double reciprocal(const qrArrayClass<double>& table, long long i) {
  // A box without opaque pixels has count 0; answering 0 makes its averages 0 instead of dividing
  // by zero.
  if (i <= 0) return 0.0;
  return i < table.count ? table.data[i] : 1.0 / static_cast<double>(i);
}

// The table stops at 2^24 entries; reciprocal divides for indices beyond that. At least one entry
// must be asked for, since entry 0 is written unconditionally.
void fillReciprocals(qrArrayClass<double>& table, long long entries) {
  table.expandTo(static_cast<int>(std::min<long long>(entries, 1 << 24)));
  table.data[0] = 0.0;
  for (int i = 1; i < table.count; ++i) table.data[i] = 1.0 / i;
}

// The box sums of a whole pixel's words and count between exclusive lower
// corners (xl, yb) and inclusive upper ones (xr, yt).
struct BoxSums {
  // Order is alpha, red, green, blue, as doBoxBlurPrecomp writes them, so colour k is word k + 1.
  uint32_t word[4];
  uint32_t count;
};

// The running sums may wrap past 32 bits on a large image. Unsigned subtraction wraps back, so the
// result holds as long as the box's own sum stays below 2^32, about 16.8 million pixels at 255.
BoxSums boxSums(const RGBA32Bit* table, const int* counts, int width, int xl, int yb, int xr, int yt) {
  auto at = [&](int x, int y) { return static_cast<size_t>(y) * width + x; };
  BoxSums s;
  for (int w = 0; w < 4; ++w)
    s.word[w] = table[at(xr, yt)].w[w] + table[at(xl, yb)].w[w] - table[at(xl, yt)].w[w] - table[at(xr, yb)].w[w];
  s.count = static_cast<uint32_t>(counts[at(xr, yt)]) + static_cast<uint32_t>(counts[at(xl, yb)]) -
            static_cast<uint32_t>(counts[at(xl, yt)]) - static_cast<uint32_t>(counts[at(xr, yb)]);
  return s;
}

}  // namespace

// The four coordinates are ignored: the sums always run from pixel (0, 0) over the whole image,
// and both buffers are indexed with this image's width, so they need width * height entries.
int Image::doBoxBlurPrecomp(Image* table, int* counts, int, int, int, int, int flags) {
  auto* sums = static_cast<RGBA32Bit*>(table->getPixelBuffer());
  if (!sums || !counts) return -1;
  const bool withAlpha = flags & (kAlpha | kCoverage);
  // Positions left of or below the image count as zero, so the first column and row need no
  // special case.
  auto S = [&](int x, int y, int w) -> uint32_t {
    return x < 0 || y < 0 ? 0 : sums[static_cast<size_t>(y) * width + x].w[w];
  };
  auto C = [&](int x, int y) -> uint32_t {
    return x < 0 || y < 0 ? 0 : static_cast<uint32_t>(counts[static_cast<size_t>(y) * width + x]);
  };
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const RGBA8Bit p = readMask(*this, x, y);
      // Colours of transparent pixels are left out of both sums and count, so they cannot tint the
      // average of a box.
      const bool covered = p.a != 0;
      const uint32_t value[4] = {covered ? p.a : 0u, covered ? p.r : 0u, covered ? p.g : 0u, covered ? p.b : 0u};
      const bool selected[4] = {withAlpha, (flags & kRed) != 0, (flags & kGreen) != 0, (flags & kBlue) != 0};
      RGBA32Bit& out = sums[static_cast<size_t>(y) * width + x];
      // The left and lower sums both contain the diagonal one, so it is taken off once.
      for (int w = 0; w < 4; ++w)
        out.w[w] = selected[w] ? value[w] + S(x - 1, y, w) + S(x, y - 1, w) - S(x - 1, y - 1, w) : 0;
      if (withAlpha)
        counts[static_cast<size_t>(y) * width + x] =
            static_cast<int>((covered ? 1u : 0u) + C(x - 1, y) + C(x, y - 1) - C(x - 1, y - 1));
    }
  return 0;
}

// Works in place: the sums are complete before the first pixel is written, so results never feed
// later pixels. A size of zero, below zero or NaN leaves the image unchanged and answers 0.
int Image::blurBox(float size, Bounds2* region, int flags, Image* table, int* counts, qrArrayClass<double>* reciprocals,
                   Image* density, double amount) {
  if (!(size > 0.0f) || ((flags & kWholeBox) && T(size) < 1)) return 0;
  if ((m_format != kRGBA8Bit && m_format != kFLOATPix) || width < 1 || height < 1) return -1;
  const int s = T(size);
  qrArrayClass<double> ownReciprocals;
  if (!reciprocals) {
    // Large enough for the biggest blended box: at size 4 that is 7 by 7 = 49 pixels, against 6 *
    // 18 = 108 entries.
    fillReciprocals(ownReciprocals, static_cast<long long>(s + 2) * (3LL * s + 6));
    reciprocals = &ownReciprocals;
  }
  std::unique_ptr<Image> ownTable;
  std::vector<int> ownCounts;
  if (!table || !counts) {
    ownTable = std::make_unique<Image>(width, height, kRGBA32Bit, nullptr, 0);
    try {
      ownCounts.assign(static_cast<size_t>(width) * height, 0);
    } catch (const std::bad_alloc&) {
      throw Failure::allocation("box blur counts");
    }
    table = ownTable.get();
    counts = ownCounts.data();
  }
  grow(region, s + 1);
  const PixelRange r = rangeOf(region, width, height);
  doBoxBlurPrecomp(table, counts, r.x0, r.y0, r.x1, r.y1, flags);
  const auto* sums = static_cast<const RGBA32Bit*>(table->getPixelBuffer());
  const bool withAlpha = flags & (kAlpha | kCoverage);
  const bool colour[3] = {(flags & kRed) != 0, (flags & kGreen) != 0, (flags & kBlue) != 0};

  for (int y = r.y0; y <= r.y1; ++y)
    for (int x = r.x0; x <= r.x1; ++x) {
      RGBA8Bit p = readMask(*this, x, y);
      const uint8_t ownAlpha = p.a;
      int half = s >> 1;
      // Size 5 gives half 2 and frac 0.5: a 5 by 5 box mixed equally with a 7 by 7 one. Size 0.5
      // mixes the pixel itself with a quarter of its 3 by 3 box.
      double frac = (size - 2.0 * half) / 2.0;
      // The lower reach is one more because that corner is exclusive. An odd whole box gets its
      // extra column and row on the upper side: size 5 spans x - 2 to x + 3.
      int a = half + ((flags & kWholeBox) && (s & 1) ? 1 : 0), b = half + 1;
      if (density) {
        Color dc;
        density->getPixel(x, y, &dc);
        RGBA8Bit dp;
        dc.CvtToRGB(&dp);
        const double d = dp.r;
        // Red of the density map scales the size, with full size from 165 up; a negative amount
        // inverts the map. Size 6, amount 0.5 and red 33 give k 0.2 and local 3.6, hence half 1
        // and frac 0.8.
        const double k = std::min((amount >= 0 ? d : 255.0 - d) / 165.0, 1.0);
        const double local = size * ((1.0 - std::fabs(amount)) + k * std::fabs(amount));
        half = std::max(T(local), 0) >> 1;
        frac = (local - 2.0 * half) / 2.0;
        a = half, b = half + 1;
      }
      // The averages of the box reaching a above and b (exclusive) below.
      auto average = [&](int up, int down, int* alphaByCount, int* alphaByArea, int* c) {
        const int xr = std::min(x + up, width - 1), xl = std::max(x - down, 0);
        const int yt = std::min(y + up, height - 1), yb = std::max(y - down, 0);
        const BoxSums box = boxSums(sums, counts, width, xl, yb, xr, yt);
        const double rc = reciprocal(*reciprocals, box.count);
        // The area is that of the clamped box, so parts beyond the image do not thin the alpha.
        const double ra = reciprocal(*reciprocals, static_cast<long long>(xr - xl) * (yt - yb));
        *alphaByCount = T(box.word[0] * rc + 0.001);
        *alphaByArea = T(ra * box.word[0]);
        // The 0.001 keeps a product just under a whole number from being truncated to the value
        // below.
        for (int k = 0; k < 3; ++k) c[k] = T(box.word[k + 1] * rc + 0.001);
      };
      // With 10 of 25 pixels opaque at alpha 255 and red 200, red by count stays 200 while alpha
      // by area falls to 2550 / 25 = 102: edges fade without darkening.
      int alphaRc, alphaRa, c[3];
      average(a, b, &alphaRc, &alphaRa, c);
      int alpha = p.a;
      int colours[3] = {p.r, p.g, p.b};
      if (withAlpha) {
        alpha = alphaRc;
        for (int k = 0; k < 3; ++k)
          if (colour[k]) colours[k] = c[k];
      }
      if (flags & kCoverage) {
        for (int k = 0; k < 3; ++k)
          if (colour[k]) colours[k] = alphaRa;
        alpha = ownAlpha;
      } else if (flags & kAlpha) {
        alpha = alphaRa;
      }
      if (!(flags & (kWholeBox | kNoBlend))) {
        int outerRc, outerRa, oc[3];
        average(a + 1, b + 1, &outerRc, &outerRa, oc);
        if (flags & kCoverage) {
          for (int k = 0; k < 3; ++k)
            if (colour[k]) colours[k] = T(alphaRa * (1.0 - frac) + outerRa * frac);
        } else {
          const int outerAlpha = (flags & kAlpha) ? outerRa : outerRc;
          // An inner box whose alpha comes to 0 has no useful colour, so the outer colours are
          // taken unmixed and only alpha is scaled by frac. The next branch does the reverse when
          // the outer alpha comes to 0.
          if (alpha == 0) {
            for (int k = 0; k < 3; ++k)
              if (colour[k]) colours[k] = oc[k];
            if (flags & kAlpha) alpha = T(outerAlpha * frac);
          } else if (outerAlpha == 0) {
            if (flags & kAlpha) alpha = T(alpha * (1.0 - frac));
          } else {
            for (int k = 0; k < 3; ++k)
              if (colour[k]) colours[k] = T(colours[k] * (1.0 - frac) + oc[k] * frac);
            if (flags & kAlpha) alpha = T(alpha * (1.0 - frac) + outerAlpha * frac);
          }
        }
      }
      p = {byteOf(colours[0]), byteOf(colours[1]), byteOf(colours[2]), byteOf(alpha)};
      writeMask(*this, x, y, p);
    }
  return 0;
}

// Each pass rebuilds the sums from the previous pass's result; sharing the buffers only spares
// allocating them three times. The format is checked here because the answers of blurBox are not
// looked at.
int Image::blurBoxGauss(float size, Bounds2* region, int flags, Image* density, double amount) {
  const float s3 = size * 0.6666667f;
  if (!(s3 > 0.0f)) return 0;
  if ((m_format != kRGBA8Bit && m_format != kFLOATPix) || width < 1 || height < 1) return -1;
  const long long c = static_cast<long long>(std::ceil(s3));
  qrArrayClass<double> reciprocals;
  // Rounding the size up keeps this table at least as long as the one blurBox would make for
  // itself.
  fillReciprocals(reciprocals, (c + 3) * (3 * c + 9));
  Image table(width, height, kRGBA32Bit, nullptr, 0);
  std::vector<int> counts;
  try {
    counts.assign(static_cast<size_t>(width) * height, 0);
  } catch (const std::bad_alloc&) {
    throw Failure::allocation("box blur counts");
  }
  for (int pass = 0; pass < 3; ++pass) blurBox(s3, region, flags, &table, counts.data(), &reciprocals, density, amount);
  return 0;
}
