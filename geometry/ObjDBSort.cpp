// The far-to-near ordering of a mesh's elements for transparent drawing.
#include <algorithm>
#include <cmath>
#include <limits>

#include "geometry/ObjDB.h"

void ObjDB::sortFarToNear(Vector3& eye, const Matrix4& m) {
  // Each call measures from its own eye: distances cached by an earlier
  // sort from another eye or matrix would give that eye's order.
  for (int i = 0; i < elements.count; ++i) {
    ObjElement& e = elements.data[i];
    if (e.count == 0) {
      e.distance = 0.0;
      continue;
    }
    Vector3 centre = Vector3::zero();
    for (int k = 0; k < e.count; ++k) centre += m * position(e.vertices[k]);
    centre = centre * (1.0 / e.count);
    e.distance = distance(eye, centre);
  }
  // A stable sort of the distances: equal distances keep their order, and
  // an unmeasurable (NaN) distance counts as nearest, so the ordering is a
  // proper one whatever the coordinates.
  auto key = [](const ObjElement& e) {
    return std::isnan(e.distance) ? -std::numeric_limits<double>::infinity() : e.distance;
  };
  std::stable_sort(elements.data, elements.data + elements.count,
                   [&](const ObjElement& a, const ObjElement& b) { return key(a) > key(b); });
}
