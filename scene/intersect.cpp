/*
 * Slab test: narrows the stretch of the segment from p0 (0) to p1 (1) axis by axis, and misses
 * once it is empty.
 */
#include <algorithm>

#include "scene/DAGNode.h"
#include "scene/Ray.h"

bool intersect(const Bounds3& box, const Ray& ray) {
  const double lo[3] = {box.minX, box.minY, box.minZ};
  const double hi[3] = {box.maxX, box.maxY, box.maxZ};
  double tmin = 0.0, tmax = 1.0;
  for (int axis = 0; axis < 3; ++axis) {
    const double p0 = ray.p0[axis];
    const double d = ray.p1[axis] - p0;
    if (d == 0.0) {
      // Parallel to this slab: inside it or a miss.
      if (p0 < lo[axis] || p0 > hi[axis]) return false;
      continue;
    }
    // A box from 2 to 4 and a segment from 0 to 8 give 0.25 and 0.5.
    double t0 = (lo[axis] - p0) / d;
    double t1 = (hi[axis] - p0) / d;
    const double entry = std::min(t1, std::min(t0, 1e20));
    const double exit = std::max(t1, std::max(t0, -1e20));
    if (entry > tmin) tmin = entry;
    if (exit < tmax) tmax = exit;
    if (tmin > tmax) return false;
  }
  return true;
}
