// The cartoon style's tones: a darker shadow tone, a lighter highlight tone
// and the ramp of the three that the OpenGL preview draws with.
#include <algorithm>

#include "materials/MaterialX.h"

namespace {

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

// The tones are worked out afresh for every sample: they cost a few
// operations, and a render shades on several threads at once.
Color MaterialX::GetCartoonShadowColor(const Color& c) {
  const double mx = std::max({c.r, c.g, c.b});
  const double mn = std::min({c.r, c.g, c.b});
  const double sat = mx == mn ? 0.0 : (mx - mn) / mx;
  const float f = static_cast<float>(shadowFactor(mx, sat));
  return Color(f * c.r, f * c.g, f * c.b, c.a);
}

Color MaterialX::GetCartoonSpecularColor(const Color& c, double opacity, double alpha) {
  const double keep = 1.0 - opacity;
  auto lighter = [&](float channel) { return static_cast<float>(1.0 - (1.0 - channel) * keep); };
  return Color(lighter(c.r), lighter(c.g), lighter(c.b), static_cast<float>(alpha));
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
