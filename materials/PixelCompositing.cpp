// The 8-bit compositing operators on single pixels. Both pixels are straight
// colour; each operator premultiplies inside and ends with unMultiply, whose
// division comes from the reciprocal table.
#include <algorithm>
#include <cmath>

#include "materials/PixelTypes.h"

namespace {

constexpr double k1by255 = 0.00392156862745098;

// The negative first entry marks the table as not yet filled.
double g_oneOverTot[512] = {-1.0};

inline int T(double x) { return static_cast<int>(x); }
// R rounds to nearest where C truncates. Both cap at 255 but not at 0, so arguments must not be
// negative.
inline uint8_t R(double x) { return static_cast<uint8_t>(std::min(255, T(x + 0.5))); }
inline uint8_t C(double x) { return static_cast<uint8_t>(std::min(255, T(x))); }

// Scales each channel by 255 / alpha and truncates: 64 at alpha 128 gives 127. There is no clamp,
// so channels should not exceed alpha.
template <class P>
void unMultiplyPixel(P& p) {
  if (p.a == 0 || p.a == 255) return;
  const double f = 255.0 * FastOneOverTot(p.a);
  p.r = static_cast<uint8_t>(T(p.r * f));
  p.g = static_cast<uint8_t>(T(p.g * f));
  p.b = static_cast<uint8_t>(T(p.b * f));
}

// Channel c (0 red, 1 green, 2 blue) of any 8-bit record.
template <class P>
uint8_t& ch(P& p, int c) {
  return c == 0 ? p.r : c == 1 ? p.g : p.b;
}
template <class P>
uint8_t ch(const P& p, int c) {
  return c == 0 ? p.r : c == 1 ? p.g : p.b;
}

template <class S, class D>
void copyPixel(const S& s, D& d) {
  d.r = s.r;
  d.g = s.g;
  d.b = s.b;
  d.a = s.a;
}

// The alpha of source over destination: 128 over 128 gives 128 + 0.498 x 128, rounded to 192.
template <class S, class D>
uint8_t newAlpha(const S& s, const D& d, double sa) {
  return R(s.a + (1.0 - sa) * d.a);
}

// Over, for both directions of the ARGB and RGBA records.
template <class S, class D>
void overPixel(const S& s, D& d) {
  // Colour behind zero alpha means nothing, so the source is taken as it is, without a
  // premultiplying round trip.
  if (d.a == 0) return copyPixel(s, d);
  if (s.a == 0) return;
  const double sa = s.a * k1by255, da = d.a * k1by255;
  const uint8_t A = newAlpha(s, d, sa);
  for (int c = 0; c < 3; ++c) ch(d, c) = R(ch(s, c) * sa + ch(d, c) * da * (1.0 - sa));
  // Stored before unMultiplyPixel, which divides by the new alpha; da still holds the old one.
  d.a = A;
  unMultiplyPixel(d);
}

// d.c = R(d.c x da + s.c x sa x (1 - da)) for each channel.
template <class S, class D>
void underColours(const S& s, D& d, double sa, double da) {
  for (int c = 0; c < 3; ++c) ch(d, c) = R(ch(d, c) * da + ch(s, c) * sa * (1.0 - da));
}

// The shared tail of overlay and soft light: blend x over the destination,
// unmultiply, then the second pass with the original destination alpha.
template <class F>
void blendMode(const RGBA8Bit& s, ARGB8Bit& d, F x) {
  if (d.a == 0) return copyPixel(s, d);
  const double sa = s.a * k1by255, da = d.a * k1by255;
  const uint8_t A = newAlpha(s, d, sa);
  for (int c = 0; c < 3; ++c) {
    const double v = x(static_cast<double>(ch(s, c)), static_cast<double>(ch(d, c)));
    ch(d, c) = R(v * sa + ch(d, c) * da * (1.0 - sa));
  }
  d.a = A;
  unMultiplyPixel(d);
  // The colours are straight again at this point. This pass weights them by the old destination
  // alpha and fills the rest from the source, which premultiplies them once more, hence the second
  // unmultiply. For an opaque destination it changes nothing.
  underColours(s, d, sa, da);
  unMultiplyPixel(d);
}

}  // namespace

double FastOneOverTot(int n) {
  // Filled on the first call. The index is not checked, so n must lie in 0..511.
  if (g_oneOverTot[0] < 0.0) {
    g_oneOverTot[0] = 0.0;
    for (int i = 1; i < 512; ++i) g_oneOverTot[i] = 1.0 / i;
  }
  return g_oneOverTot[n];
}

void RGBA8Bit::unMultiply() { unMultiplyPixel(*this); }
void ARGB8Bit::unMultiply() { unMultiplyPixel(*this); }

bool RGBA8Bit::isHighContrast(const RGBA8Bit* other, double threshold) const {
  for (int c = 0; c < 3; ++c) {
    // Colour times alpha, so differing colours can count as close: 200 at alpha 128 and 100 at
    // alpha 255 give 25600 and 25500, a difference of about 0.4.
    const int p = ch(*this, c) * a, q = ch(*other, c) * other->a;
    if (std::abs(p - q) * k1by255 >= threshold) return true;
  }
  return false;
}

void RGBA8Bit::compOver(ARGB8Bit* d) const { overPixel(*this, *d); }
void ARGB8Bit::compOver(RGBA8Bit* d) const { overPixel(*this, *d); }

void RGBA8Bit::compUnder(ARGB8Bit* d) const {
  if (d->a == 0) return copyPixel(*this, *d);
  if (a == 0) return;
  const double sa = a * k1by255, da = d->a * k1by255;
  // The source shows only through what the destination leaves uncovered, so an opaque destination
  // keeps its colours.
  underColours(*this, *d, sa, da);
  d->a = R(d->a + (1.0 - da) * a);
  d->unMultiply();
}

void RGBA8Bit::compAdd(ARGB8Bit* d) const {
  if (d->a == 0) return copyPixel(*this, *d);
  if (a == 0) return;
  const double sa = a * k1by255, da = d->a * k1by255;
  const uint8_t A = newAlpha(*this, *d, sa);
  const double inv = 255.0 * FastOneOverTot(A);
  // Adds both premultiplied colours without reducing the destination, then divides by the combined
  // alpha. The sum can exceed that alpha, hence the cap: two opaque 200s give 255.
  for (int c = 0; c < 3; ++c) ch(*d, c) = C((ch(*this, c) * sa + ch(*d, c) * da) * inv);
  d->a = A;
}

void RGBA8Bit::compMultiply(ARGB8Bit* d) const {
  if (d->a == 0) return copyPixel(*this, *d);
  const double sa = a * k1by255, da = d->a * k1by255;
  for (int c = 0; c < 3; ++c) {
    const double dc = ch(*d, c);
    // Mixes the destination with the product of both colours by source alpha; opaque 128 on 128
    // gives 64. The destination's own alpha enters only in underColours below, through the da
    // saved above.
    ch(*d, c) = static_cast<uint8_t>(T(ch(*this, c) * sa * dc * k1by255 + dc * (1.0 - sa)));
  }
  d->a = newAlpha(*this, *d, sa);
  underColours(*this, *d, sa, da);
  d->unMultiply();
}

void RGBA8Bit::compScreen(ARGB8Bit* d) const {
  const double sa = a * k1by255, da = d->a * k1by255;
  // Multiplies the inverted premultiplied colours and inverts back: opaque 128 on 128 gives 191.
  // No case for a transparent destination is needed, since the formula then leaves the
  // premultiplied source.
  for (int c = 0; c < 3; ++c)
    ch(*d, c) = static_cast<uint8_t>(T((255.0 - ch(*this, c) * sa) * (255.0 - ch(*d, c) * da) * -k1by255 + 255.0));
  d->a = newAlpha(*this, *d, sa);
  d->unMultiply();
}

void RGBA8Bit::compOverlay(ARGB8Bit* d) const {
  blendMode(*this, *d, [](double s, double dc) {
    // The destination picks the branch. Source 100 gives about 50 on 64 (multiply) and about 178
    // on 192 (screen).
    return dc <= 128.0 ? s * (2.0 * k1by255) * dc : 255.0 - (255.0 - s) * (2.0 * k1by255) * (255.0 - dc);
  });
}

void RGBA8Bit::compSoftLight(ARGB8Bit* d) const {
  blendMode(*this, *d, [](double s, double dc) {
    // A source near the middle leaves the destination almost unchanged; 255 lifts it to sqrt(dc /
    // 255) x 255, and 0 lowers it to dc x dc / 255.
    if (s > 128.0) return std::sqrt(dc / 255.0) * (2.0 * s - 255.0) + (2.0 * dc * (255.0 - s)) / 255.0;
    return s * (2.0 * k1by255) * dc + dc * (dc / 255.0) * (255.0 - 2.0 * s) / 255.0;
  });
}

void RGBA8Bit::compLighten(ARGB8Bit* d) const {
  const double sa = a * k1by255;
  // Channels are compared as straight colour, one by one, and the destination's alpha is neither
  // used nor changed.
  for (int c = 0; c < 3; ++c)
    if (ch(*this, c) > ch(*d, c)) ch(*d, c) = static_cast<uint8_t>(T(ch(*this, c) * sa + ch(*d, c) * (1.0 - sa)));
}

void RGBA8Bit::compDarken(ARGB8Bit* d) const {
  const double sa = a * k1by255;
  for (int c = 0; c < 3; ++c)
    if (ch(*this, c) <= ch(*d, c)) ch(*d, c) = static_cast<uint8_t>(T(ch(*this, c) * sa + ch(*d, c) * (1.0 - sa)));
}

void RGBA8Bit::compStamp(ARGB8Bit* d) const {
  const double sa = a * k1by255;
  for (int c = 0; c < 3; ++c) {
    // A source of about 128 is neutral, lower values darken and higher ones brighten: 200 on 100
    // gives 245. The destination's alpha is kept.
    const int t = std::clamp(ch(*d, c) + 2 * ch(*this, c) - 255, 0, 255);
    ch(*d, c) = R(t * sa + ch(*d, c) * (1.0 - sa));
  }
}

// Each step works on the colour and alpha the previous one left, so the order matters;
// compMagicGlue3 runs the same two in reverse.
void RGBA8Bit::compMagicGlue1(ARGB8Bit* d) const {
  compScreen(d);
  compMultiply(d);
}

void RGBA8Bit::compMagicGlue2(ARGB8Bit* d) const {
  compScreen(d);
  compOverlay(d);
  compMultiply(d);
}

void RGBA8Bit::compMagicGlue3(ARGB8Bit* d) const {
  compMultiply(d);
  compScreen(d);
}
