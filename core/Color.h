// Color: the floating-point colour value, four single-precision channels in
// the order r, g, b, a, nominally 0 to 1 (1 is full intensity and opacity).
//
// It lives in core because the command stream reads it; the pixel-record
// conversions and compositing are added by the image code.
#pragma once

struct Color {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 1.0f;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
};
