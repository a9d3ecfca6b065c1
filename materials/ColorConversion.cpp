// Color to and from the pixel records. The scales are not symmetric on
// purpose: 8-bit channels are read with 0.00392157 (about 1/255) and written
// with 256 before truncation, so 1.0 becomes 255 only through the clamp.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iomanip>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "materials/PixelTypes.h"

namespace {

constexpr float k8BitIn = 0.00392157f;
constexpr float k16BitIn = 1.5259e-5f;

// T(c x scale) clamped to 0..max; NaN counts as 0.
inline unsigned toChannel(float c, float scale, unsigned max) {
  const float v = c * scale;
  if (!(v > 0.0f)) return 0;
  if (v >= static_cast<float>(max)) return max;
  return static_cast<unsigned>(v);
}
inline uint8_t to8(float c) { return static_cast<uint8_t>(toChannel(c, 256.0f, 255)); }
inline uint16_t to16(float c) { return static_cast<uint16_t>(toChannel(c, 65536.0f, 65535)); }

}  // namespace

Color::Color(const RGB8Bit& p) : r(p.r * k8BitIn), g(p.g * k8BitIn), b(p.b * k8BitIn), a(1.0f) {}
Color::Color(const RGBA8Bit& p) : r(p.r * k8BitIn), g(p.g * k8BitIn), b(p.b * k8BitIn), a(p.a * k8BitIn) {}
Color::Color(const ARGB8Bit& p) : r(p.r * k8BitIn), g(p.g * k8BitIn), b(p.b * k8BitIn), a(p.a * k8BitIn) {}
Color::Color(const RGB16Bit& p) : r(p.r * k16BitIn), g(p.g * k16BitIn), b(p.b * k16BitIn), a(1.0f) {}
Color::Color(const RGBA16Bit& p) : r(p.r * k16BitIn), g(p.g * k16BitIn), b(p.b * k16BitIn), a(p.a * k16BitIn) {}
// Unscaled, the inverse of CvtToRGB(RGBAFloat*), so that a float image
// written through Color reads back the same.
Color::Color(const RGBAFloat& p)
    : r(static_cast<float>(p.r)), g(static_cast<float>(p.g)), b(static_cast<float>(p.b)), a(static_cast<float>(p.a)) {}

void Color::CvtToRGB(RGB8Bit* p) const { *p = {to8(r), to8(g), to8(b)}; }
void Color::CvtToRGB(RGBA8Bit* p) const {
#if defined(__SSE2__)
  // Every pixel of a render passes here: the four channels on the lanes of
  // one register, each as to8 makes it. The max with 0 comes first and
  // answers 0 for NaN (it gives its second operand when either is NaN) and
  // for anything not above 0; the min then clamps at 255, which truncates
  // to itself, and whatever lies in 0 up to 255 truncates as before.
  static_assert(sizeof(Color) == 4 * sizeof(float) && sizeof(RGBA8Bit) == 4);
  float f[4];
  std::memcpy(f, this, sizeof f);
  const __m128 v = _mm_mul_ps(_mm_loadu_ps(f), _mm_set1_ps(256.0f));
  const __m128 clamped = _mm_min_ps(_mm_max_ps(v, _mm_setzero_ps()), _mm_set1_ps(255.0f));
  const __m128i words = _mm_cvttps_epi32(clamped);
  const __m128i halves = _mm_packs_epi32(words, words);
  const std::uint32_t bytes = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(halves, halves)));
  std::memcpy(p, &bytes, sizeof bytes);
#else
  *p = {to8(r), to8(g), to8(b), to8(a)};
#endif
}
void Color::CvtToRGB(ARGB8Bit* p) const { *p = {to8(a), to8(r), to8(g), to8(b)}; }
void Color::CvtToRGB(RGB16Bit* p) const { *p = {to16(r), to16(g), to16(b)}; }
void Color::CvtToRGB(RGBA16Bit* p) const { *p = {to16(a), to16(r), to16(g), to16(b)}; }
void Color::CvtToRGB(RGBA32Bit* p) const { *p = {{0, 0, 0, 0}}; }
void Color::CvtToRGB(FLOATPix* p) const { p->depth = 0.0; }
void Color::CvtToRGB(RGBAFloat* p) const { *p = {a, r, g, b}; }

void Color::MultToRGB8(RGB8Bit* p) const {
  auto channel = [this](float c) -> uint8_t {
    if (a >= 1.0f) return c >= 1.0f ? 255 : c <= 0.0f ? 0 : static_cast<uint8_t>(c * 255.0f);
    if (c >= 1.0f) return static_cast<uint8_t>(a * 255.0f);
    if (c <= 0.0f) return 0;
    return static_cast<uint8_t>(a * (c * 255.0f));
  };
  if (a <= 0.0f) {
    *p = {0, 0, 0};
    return;
  }
  *p = {channel(r), channel(g), channel(b)};
}

void Color::over(const Color& behind) {
  const float k = 1.0f - a;
  if (!(k > 0.0f)) return;
  r += k * behind.r;
  g += k * behind.g;
  b += k * behind.b;
  a += k * behind.a;
}

void Color::overWithUnmultiply(const Color& behind) {
  const float k = 1.0f - a;
  if (!(k > 0.0f)) return;
  const float bk = behind.a * k;
  r = a * r + bk * behind.r;
  g = a * g + bk * behind.g;
  b = a * b + bk * behind.b;
  a = a + k * behind.a;
  if (a > 0.0f && a < 1.0f) {
    const float inv = 1.0f / a;
    r *= inv;
    g *= inv;
    b *= inv;
  }
}

namespace {
template <class... V>
void printFields(std::ostream* os, const char* name, V... v) {
  *os << name << '{';
  const char* sep = "";
  ((*os << sep << +v, sep = ", "), ...);
  *os << '}';
}
}  // namespace

void PrintTo(const RGB8Bit& p, std::ostream* os) { printFields(os, "RGB8Bit", p.r, p.g, p.b); }
void PrintTo(const RGBA8Bit& p, std::ostream* os) { printFields(os, "RGBA8Bit", p.r, p.g, p.b, p.a); }
void PrintTo(const ARGB8Bit& p, std::ostream* os) { printFields(os, "ARGB8Bit a,r,g,b", p.a, p.r, p.g, p.b); }
void PrintTo(const RGB16Bit& p, std::ostream* os) { printFields(os, "RGB16Bit", p.r, p.g, p.b); }
void PrintTo(const RGBA16Bit& p, std::ostream* os) { printFields(os, "RGBA16Bit a,r,g,b", p.a, p.r, p.g, p.b); }
void PrintTo(const FLOATPix& p, std::ostream* os) { printFields(os, "FLOATPix", p.depth, p.weight); }
void PrintTo(const RGBAFloat& p, std::ostream* os) { printFields(os, "RGBAFloat a,r,g,b", p.a, p.r, p.g, p.b); }
void PrintTo(const Color& c, std::ostream* os) {
  *os << std::setprecision(9);
  printFields(os, "Color", c.r, c.g, c.b, c.a);
}
