// The cartoon style's tones: a darker shadow tone, a lighter highlight tone
// and the ramp of the three that the OpenGL preview draws with.
#include <algorithm>

#include "materials/MaterialX.h"

namespace {

// Each tone function gives back its last result when asked about the same
// colour again: a cartoon surface asks about one colour for many samples.
struct ShadowMemo {
  bool filled = false;
  Color in, out;
};
struct SpecularMemo {
  Color in;
  double opacity = -1.0, alpha = 0.0;
  Color out;
};

bool same(const Color& a, const Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// The factor that darkens a colour into its shadow tone, from its largest
// channel and its saturation; continuous in the largest channel.
double shadowFactor(double mx, double sat) {
  if (mx <= 0.25) return 0.5;
  if (mx <= 0.5) {
    const double w = 1.0 - 4.0 * (0.5 - mx);
    return 0.67 * w + 0.5 * (1.0 - w);
  }
  const double t = 2.0 * sat;
  if (mx <= 0.75) {
    const double w = 1.0 - 4.0 * (0.75 - mx);
    if (sat <= 0.5) return (0.67 * t + 0.8 * (1.0 - t)) * w + 0.67 * (1.0 - w);
    return 0.67;
  }
  const double w = 1.0 - 4.0 * (1.0 - mx);
  if (sat <= 0.5) return (0.75 * t + 0.85 * (1.0 - t)) * w + (0.67 * t + 0.8 * (1.0 - t)) * (1.0 - w);
  return 0.75 * w + 0.67 * (1.0 - w);
}

}  // namespace

Color MaterialX::GetCartoonShadowColor(const Color& c) {
  static ShadowMemo memo;
  if (memo.filled && same(memo.in, c)) return memo.out;
  const double mx = std::max({c.r, c.g, c.b});
  const double mn = std::min({c.r, c.g, c.b});
  const double sat = mx == mn ? 0.0 : (mx - mn) / mx;
  const float f = static_cast<float>(shadowFactor(mx, sat));
  memo = ShadowMemo{true, c, Color(f * c.r, f * c.g, f * c.b, c.a)};
  return memo.out;
}

Color MaterialX::GetCartoonSpecularColor(const Color& c, double opacity, double alpha) {
  static SpecularMemo memo;
  if (memo.opacity == opacity && memo.alpha == alpha && same(memo.in, c)) return memo.out;
  const double keep = 1.0 - opacity;
  auto lighter = [&](float channel) { return static_cast<float>(1.0 - (1.0 - channel) * keep); };
  memo = SpecularMemo{c, opacity, alpha, Color(lighter(c.r), lighter(c.g), lighter(c.b), static_cast<float>(alpha))};
  return memo.out;
}

void MaterialX::getCartoonTexture(const Color& c, int n, float* texels) {
  if (n <= 0 || !texels) return;
  const Color shadow = GetCartoonShadowColor(c);
  const Color light = GetCartoonSpecularColor(c, cartoonLightOpacity, 1.0);
  for (int i = 0; i < n; ++i) {
    // A single texel has no position along the ramp: it takes the lighter tone.
    const bool single = n == 1;
    const double t = single ? 0.0 : static_cast<double>(i) / (n - 1);
    const Color& tone = single ? light : t <= cartoonDarkCutoff ? shadow : t <= cartoonLightCutoff ? c : light;
    texels[3 * i] = tone.r;
    texels[3 * i + 1] = tone.g;
    texels[3 * i + 2] = tone.b;
  }
}
