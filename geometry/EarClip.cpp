#include "geometry/EarClip.h"

#include <algorithm>
#include <cmath>

namespace {

struct Flat {
  double x, y;
};

double orient(const Flat& a, const Flat& b, const Flat& c) {
  return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

bool same(const Flat& a, const Flat& b) { return a.x == b.x && a.y == b.y; }

// The corners in the polygon's own plane, turning counter-clockwise, and the
// area below which a turn counts as straight. False without a plane.
bool flatten(const Vector3* corners, int count, std::vector<Flat>& flat, double& tolerance) {
  if (count < 3) return false;
  Vector3 normal(0, 0, 0);  // Newell's normal: its length is twice the area
  double extent = 0;
  for (int k = 0; k < count; ++k) {
    const Vector3& a = corners[k];
    const Vector3& b = corners[(k + 1) % count];
    normal = normal + ((a - corners[0]) ^ (b - corners[0]));
    extent =
        std::max({extent, std::fabs(a.x - corners[0].x), std::fabs(a.y - corners[0].y), std::fabs(a.z - corners[0].z)});
  }
  const double length = std::sqrt(dot(normal, normal));
  if (!std::isfinite(length) || !(extent > 0) || length <= 1e-12 * extent * extent) return false;
  const Vector3 n = normal * (1.0 / length);
  const Vector3 r = std::fabs(n.x) <= std::fabs(n.y) ? Vector3(1, 0, 0) : Vector3(0, 1, 0);
  const Vector3 u = unit(r ^ n), v = unit(n ^ u);
  flat.resize(size_t(count));
  for (int k = 0; k < count; ++k) {
    const Vector3 d = corners[k] - corners[0];
    flat[size_t(k)] = Flat{dot(d, u), dot(d, v)};
  }
  tolerance = 1e-12 * extent * extent;
  return true;
}

// The polygon as a ring of corners that ears are cut from.
class Ring {
 public:
  Ring(const std::vector<Flat>& p, double tolerance) : m_p(p), m_tolerance(tolerance) {
    const int n = int(p.size());
    for (int k = 0; k < n; ++k)
      if (!same(p[size_t(k)], p[size_t((k + n - 1) % n)]) || k == 0) m_ring.push_back(k);
    // A corner that repeats the one before it adds nothing: its neighbour stands for it.
    while (m_ring.size() > 1 && same(p[size_t(m_ring.back())], p[size_t(m_ring.front())])) m_ring.pop_back();
  }

  // Cuts every ear; the triangles go to out.
  void cut(std::vector<int>& out) {
    int strictness = 0;
    size_t at = 0;
    while (m_ring.size() > 3) {
      const size_t n = m_ring.size();
      bool cutOne = false;
      for (size_t step = 0; step < n && !cutOne; ++step) {
        const size_t k = (at + step) % n;
        if (!isEar(k, strictness)) continue;
        const size_t before = (k + n - 1) % n, after = (k + 1) % n;
        if (strictness < 3) {
          out.push_back(m_ring[before]);
          out.push_back(m_ring[k]);
          out.push_back(m_ring[after]);
        }
        m_ring.erase(m_ring.begin() + long(k));
        at = k == 0 ? 0 : k - 1;
        cutOne = true;
      }
      // Nothing cut: a looser rule for the next round; any cut tightens it again.
      strictness = cutOne ? 0 : strictness + 1;
    }
    if (m_ring.size() == 3 && orient(point(0), point(1), point(2)) > m_tolerance)
      out.insert(out.end(), m_ring.begin(), m_ring.end());
  }

 private:
  const Flat& point(size_t k) const { return m_p[size_t(m_ring[k])]; }

  // Whether corner k may be cut at this strictness: 0 a convex corner with
  // no other corner in or on its ear, 1 none strictly inside, 2 any convex
  // corner, 3 any straight corner (dropped, no triangle), 4 any corner.
  bool isEar(size_t k, int strictness) const {
    const size_t n = m_ring.size();
    const Flat& a = point((k + n - 1) % n);
    const Flat& b = point(k);
    const Flat& c = point((k + 1) % n);
    const double turn = orient(a, b, c);
    if (strictness >= 4) return true;
    if (strictness == 3) return std::fabs(turn) <= m_tolerance;
    if (turn <= m_tolerance) return false;
    if (strictness == 2) return true;
    const double inside = strictness == 0 ? -m_tolerance : m_tolerance;
    for (size_t j = 0; j < n; ++j) {
      const Flat& p = point(j);
      if (same(p, a) || same(p, b) || same(p, c)) continue;
      if (orient(a, b, p) > inside && orient(b, c, p) > inside && orient(c, a, p) > inside) return false;
    }
    return true;
  }

  const std::vector<Flat>& m_p;
  const double m_tolerance;
  std::vector<int> m_ring;
};

}  // namespace

bool isConvexPolygon(const Vector3* corners, int count) {
  std::vector<Flat> p;
  double tolerance = 0;
  if (!flatten(corners, count, p, tolerance)) return false;
  // Every turn to the left, and the edge directions going round once.
  double turning = 0;
  for (int k = 0; k < count; ++k) {
    const Flat& a = p[size_t(k)];
    const Flat& b = p[size_t((k + 1) % count)];
    const Flat& c = p[size_t((k + 2) % count)];
    if (orient(a, b, c) < -tolerance) return false;
    const double ux = b.x - a.x, uy = b.y - a.y, vx = c.x - b.x, vy = c.y - b.y;
    if ((ux == 0 && uy == 0) || (vx == 0 && vy == 0)) continue;
    turning += std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
  }
  return std::fabs(turning - 2 * M_PI) < 1e-6;
}

bool earClipPolygon(const Vector3* corners, int count, std::vector<int>& triangles) {
  std::vector<Flat> p;
  double tolerance = 0;
  if (!flatten(corners, count, p, tolerance)) return false;
  Ring(p, tolerance).cut(triangles);
  return true;
}
