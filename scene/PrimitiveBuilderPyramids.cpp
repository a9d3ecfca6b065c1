// The pyramids: grid faces whose rows narrow to the apex (and, for the
// three-sided pyramid's bottom, to its front corner).
#include <cmath>

#include "scene/PrimitiveBuilder.h"

void PrimitiveBuilder::pyramid3(double w, double h, double d, const bool* on) {
  const double k = std::sqrt(0.75 * (w / 2) * (w / 2));
  const Vector3 front(0, -h / 2, d / 2), right(k, -h / 2, -d / 4), left(-k, -h / 2, -d / 4), apex(0, h / 2, 0);
  // The sides, then the bottom, which narrows to the front corner.
  const Corners faces[4] = {
      {front, right, apex, apex}, {front, left, apex, apex}, {right, left, apex, apex}, {left, right, front, front}};
  for (int f = 0; f < 4; ++f)
    if (on[f]) gridFace(f, f == 1, faces[f], f == 1);
}

void PrimitiveBuilder::pyramid4(double w, double h, double d, const bool* on) {
  const Vector3 frontLeft(-w / 2, -h / 2, d / 2), frontRight(w / 2, -h / 2, d / 2);
  const Vector3 backLeft(-w / 2, -h / 2, -d / 2), backRight(w / 2, -h / 2, -d / 2), apex(0, h / 2, 0);
  // Front, back, right, left, bottom.
  const Corners faces[5] = {{frontLeft, frontRight, apex, apex},
                            {backRight, backLeft, apex, apex},
                            {backRight, frontRight, apex, apex},
                            {backLeft, frontLeft, apex, apex},
                            {backLeft, backRight, frontLeft, frontRight}};
  for (int f = 0; f < 5; ++f)
    if (on[f]) gridFace(f, f == 2, faces[f], f == 2);
}
