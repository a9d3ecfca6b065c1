// ImageTarget: the settings of an image target, an alpha mask made from a
// source picture (the whole frame, its alpha, a brightness range, or an
// ellipse or rectangle), optionally inverted, reduced to an edge band,
// blurred or turned into a glow. Image::CreateTarget builds it.
#pragma once

struct ImageTarget {
  int type = 2;  // 1 None, 2 Alpha, 3 Brightness, 4 BrightnessAlpha, 5 Circle, 6 CircleAlpha, 7 Square, 8 SquareAlpha
  int processing = 1;  // 1 None, 2 Invert, 3 EdgesOnly, 4 InnerGlow, 5 OuterGlow
  double radiusX = 0;
  double radiusY = 0;
  double skew = 0;
  double centerX = 0;  // columns from the left of the source
  double centerY = 0;  // rows from the top of the source
  double edgeWidth = 0;
  double blurSize = 0;
  double brightnessMax = 255;
  double brightnessMin = 0;
  bool smoothAlpha = false;
};
