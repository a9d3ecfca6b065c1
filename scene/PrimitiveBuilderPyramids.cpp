// The pyramids: grid faces whose rows narrow to the apex (and, for the
// three-sided pyramid's bottom, to its front corner).
#include <cmath>

#include "scene/PrimitiveBuilder.h"

void PrimitiveBuilder::pyramid3(double w, double h, double d, const bool* on) {
  // The base corners: (0, -h/2, d/2), (k, -h/2, -d/4) and (-k, -h/2, -d/4).
  const double k = std::sqrt(0.75 * (w / 2) * (w / 2));
  const bool reversed[4] = {false, true, false, false};
  for (int f = 0; f < 4; ++f) {
    if (!on[f]) continue;
    gridFace(f, reversed[f], [&](double s, double t, Vector3* p, Vector3* tex) {
      const double b = 1 - t, y = h * t - h / 2;
      *tex = Vector3(s, t, 0);
      switch (f) {
        case 0: *p = Vector3(b * s * k, y, d * b / 2 - (d * b / 4 + d * b / 2) * s); break;
        case 1:
          *p = Vector3(-s * b * k, y, d * b / 2 - (d * b / 4 + d * b / 2) * s);
          *tex = Vector3(1 - s, t, 0);
          break;
        case 2: *p = Vector3(b * k - 2 * b * k * s, y, -d * b / 4); break;
        default: *p = Vector3(2 * b * k * s - b * k, -h / 2, d / 2 - (d / 4 + d / 2) * b); break;
      }
    });
  }
}

void PrimitiveBuilder::pyramid4(double w, double h, double d, const bool* on) {
  const bool reversed[5] = {false, false, true, false, false};
  for (int f = 0; f < 5; ++f) {
    if (!on[f]) continue;
    gridFace(f, reversed[f], [&](double s, double t, Vector3* p, Vector3* tex) {
      const double b = 1 - t, y = h * t - h / 2;
      *tex = Vector3(s, t, 0);
      switch (f) {
        case 0: *p = Vector3(-0.5 * b * w + w * b * s, y, b * d / 2); break;
        case 1: *p = Vector3(0.5 * b * w - w * b * s, y, -b * d / 2); break;
        case 2:
          *p = Vector3(b * w / 2, y, -0.5 * b * d + b * d * s);
          *tex = Vector3(1 - s, t, 0);
          break;
        case 3: *p = Vector3(-b * w / 2, y, -0.5 * b * d + b * d * s); break;
        default: *p = Vector3(w * s - w / 2, -h / 2, d * t - d / 2); break;
      }
    });
  }
}
