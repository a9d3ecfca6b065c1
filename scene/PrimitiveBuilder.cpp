/*
 * Builds simple solids in a mesh as grids of points joined by quads, with fans of triangles for
 * round caps. Each point adds a position and a texture vertex together, so one index serves both
 * lists, and polygons take separate indices only where a seam or pole shares positions. Faces,
 * sides and caps count from the mesh's current size and can be added one after another; sphere and
 * torus count from zero and need an empty mesh.
 */
#include "scene/PrimitiveBuilder.h"

#include <cmath>
#include <utility>

#include "core/Failure.h"
#include "geometry/ObjDB.h"

namespace {

// The circle constants of every primitive angle.
constexpr double kHalfTurn = 3.1415927;
// Larger than two pi by about 9e-8, so a column placed at this angle misses column 0 slightly. The
// closed shapes therefore reuse column 0 or its angle.
constexpr double kFullTurn = 6.2831854;

}  // namespace

// The divisions are whole-number ones: 8 segments give A = 20, L = 10, R = 17 and M = 52, and 9
// change only M, to 56. A is a multiple of 4, so columns fall on the quarter turns.
PrimitiveBuilder::PrimitiveBuilder(ObjDB& target, int segments, InterruptFunc hook)
    : n(segments),
      A(4 * (segments / 2) + 4),
      L(2 * (segments / 2) + 2),
      R(4 * (segments / 2) + 1),
      M(4 * ((6 * segments) / 4) + 4),
      mesh(target),
      interrupt(hook) {}

// Adding both vertices here keeps the two lists in step. Adding to only one of them would shift
// the texture indices of later polygons.
int PrimitiveBuilder::point(const Vector3& position, const Vector3& texture) {
  mesh.addTextureVertex(texture);
  return mesh.addVertex(position);
}

void PrimitiveBuilder::polygon(int property, int count, const int* vertices, const int* textures) {
  mesh.addElement(0, property, count, vertices, count, textures, 0, nullptr, -1);
}

Vector3 PrimitiveBuilder::between(const Vector3& a, const Vector3& b, int k) const {
  // Measured from the nearer end, so that the same point comes out from
  // either end.
  if (2 * k < n) return a + (b - a) * (static_cast<double>(k) / n);
  if (2 * k > n) return b + (a - b) * (static_cast<double>(n - k) / n);
  // Reached at the exact middle of an even n, where the sum is the same from either end.
  return (a + b) * 0.5;
}

// Lays (n + 1) by (n + 1) points, then n by n quads: 9 points and 4 quads for n = 2. With n below
// 1 it adds nothing, which also keeps the divisions by n valid.
void PrimitiveBuilder::gridFace(int property, bool reversed, const Corners& c, bool mirrored, bool askInterrupt) {
  if (n < 1) return;
  const int b = mesh.vertexCount();
  for (int i = 0; i <= n; ++i) {
    // The hook is asked once per row while points are added. A non-zero answer throws, and the
    // rows added so far stay in the mesh.
    if (askInterrupt && interrupt && interrupt(i, n)) throw Failure::cancelled("plane interrupted");
    const Vector3 first = between(c.p00, c.pn0, i), last = between(c.p0n, c.pnn, i);
    const double t = static_cast<double>(i) / n;
    for (int j = 0; j <= n; ++j) {
      const double s = static_cast<double>(j) / n;
      point(between(first, last, j), Vector3(mirrored ? 1 - s : s, t, 0));
    }
  }
  auto index = [&](int i, int j) { return b + i * (n + 1) + j; };
  for (int i = 1; i <= n; ++i) {
    for (int j = 1; j <= n; ++j) {
      int q[4] = {index(i, j), index(i, j - 1), index(i - 1, j - 1), index(i - 1, j)};
      // The two swaps turn the order 0, 1, 2, 3 into 3, 2, 1, 0, so the quad faces the other way.
      if (reversed) {
        std::swap(q[0], q[3]);
        std::swap(q[1], q[2]);
      }
      polygon(property, 4, q, q);
    }
  }
}

void PrimitiveBuilder::sphere(double rx, double ry, double rz) {
  for (int i = 0; i <= L; ++i) {
    const double t = static_cast<double>(i) / L;
    const double a = kHalfTurn * t;
    for (int j = 0; j <= A; ++j) {
      // The seam column takes u = 1 at the position of column 0.
      const double s = static_cast<double>(j) / A;
      const double u = j == A ? 1.0 : s;
      const double c = kFullTurn * (j == A ? 0.0 : s);
      point(Vector3(-rx * std::sin(a) * std::sin(c), -ry * std::cos(a), -rz * std::sin(a) * std::cos(c)),
            Vector3(u, t, 0));
    }
  }
  auto index = [&](int i, int j) { return i * (A + 1) + j; };
  // Positions shared at the poles and across the seam.
  auto shared = [&](int i, int j) { return i == 0 ? 0 : i == L ? L * (A + 1) : index(i, j == A ? 0 : j); };
  for (int i = 1; i <= L; ++i) {
    for (int j = 1; j <= A; ++j) {
      const int corners[4][2] = {{i - 1, j - 1}, {i - 1, j}, {i, j}, {i, j - 1}};
      int v[4], t[4];
      for (int k = 0; k < 4; ++k) {
        v[k] = shared(corners[k][0], corners[k][1]);
        t[k] = index(corners[k][0], corners[k][1]);
      }
      // In the first and last rows two corners share the pole's position, so the quad is in effect
      // a triangle, while its four texture vertices stay distinct.
      polygon(0, 4, v, t);
    }
  }
}

void PrimitiveBuilder::plane(double w, double h) {
  const Corners corners = {{-w / 2, -h / 2, 0}, {w / 2, -h / 2, 0}, {-w / 2, h / 2, 0}, {w / 2, h / 2, 0}};
  gridFace(0, false, corners, false, true);
}

// Each face has its own points, so neighbours share no vertices; their edges still coincide
// because between() gives the same positions from either end.
void PrimitiveBuilder::cube(double w, double h, double d, const bool* on) {
  // The corner on the sides of the centre given by the signs.
  auto at = [&](int sx, int sy, int sz) { return Vector3(sx * w / 2, sy * h / 2, sz * d / 2); };
  struct Face {
    // The switches are not in building order: the back face is built second but is governed by
    // on[3].
    int sw;  // switch index
    int property;
    int corners[4][3];  // signs of points (0, 0), (0, n), (n, 0), (n, n)
  };
  // In building order: front, back, top, bottom, right, left.
  const Face faces[6] = {
      {0, 0, {{-1, -1, 1}, {1, -1, 1}, {-1, 1, 1}, {1, 1, 1}}},
      {3, 1, {{1, -1, -1}, {-1, -1, -1}, {1, 1, -1}, {-1, 1, -1}}},
      {1, 2, {{-1, 1, 1}, {1, 1, 1}, {-1, 1, -1}, {1, 1, -1}}},
      {4, 3, {{-1, -1, -1}, {1, -1, -1}, {-1, -1, 1}, {1, -1, 1}}},
      {5, 5, {{1, -1, 1}, {1, -1, -1}, {1, 1, 1}, {1, 1, -1}}},
      {2, 4, {{-1, -1, -1}, {-1, -1, 1}, {-1, 1, -1}, {-1, 1, 1}}},
  };
  for (const Face& f : faces) {
    if (!on[f.sw]) continue;
    Vector3 c[4];
    for (int k = 0; k < 4; ++k) c[k] = at(f.corners[k][0], f.corners[k][1], f.corners[k][2]);
    gridFace(f.property, false, {c[0], c[1], c[2], c[3]}, false);
  }
}

// Rows run from -h/2 up to h/2. When narrowing, the last row has radius zero, so its points all
// lie at the apex.
void PrimitiveBuilder::roundSide(double rx, double h, double rz, bool narrowing) {
  const int b = mesh.vertexCount();
  for (int i = 0; i <= R; ++i) {
    const double t = static_cast<double>(i) / R;
    // A cone's radii shrink to its apex.
    const double ax = narrowing ? rx - rx * t : rx, az = narrowing ? rz - rz * t : rz;
    for (int j = 0; j <= A; ++j) {
      const double c = kFullTurn * j / A;
      point(Vector3(-ax * std::sin(c), h * t - h / 2, -az * std::cos(c)), Vector3(static_cast<double>(j) / A, t, 0));
    }
  }
  auto index = [&](int i, int j) { return b + i * (A + 1) + j; };
  for (int i = 1; i <= R; ++i) {
    for (int j = 1; j <= A; ++j) {
      const int t[4] = {index(i - 1, j - 1), index(i - 1, j), index(i, j), index(i, j - 1)};
      // Column A closes the ring on column 0.
      const int v[4] = {t[0], index(i - 1, j == A ? 0 : j), index(i, j == A ? 0 : j), t[3]};
      polygon(0, 4, v, t);
    }
  }
}

void PrimitiveBuilder::cap(double rx, double y, double rz, int property, CapOrder order) {
  const int centre = point(Vector3(0, y, 0), Vector3(0.5, 0.5, 0));
  for (int j = 0; j <= A; ++j) {
    // The rim's last point is its first: the angle of a full turn comes out
    // a rounding beyond it, which would leave the cap open against the side.
    const double c = j == A ? 0.0 : kFullTurn * j / A;
    const double x = -rx * std::sin(c), z = -rz * std::cos(c);
    // Maps the rim into the 0 to 1 square, with x = rx at 1. Both radii must be non-zero.
    const double v = z / (2 * rz) + 0.5;
    point(Vector3(x, y, z), Vector3(x / (2 * rx) + 0.5, order == kTopCap ? 1 - v : v, 0));
  }
  for (int j = 1; j <= A; ++j) {
    // Rim point j has index centre + 1 + j, so triangle j joins rim points j - 1 and j.
    const int previous = centre + j, current = centre + 1 + j;
    int tri[3];
    switch (order) {
      case kTopCap: tri[0] = centre, tri[1] = previous, tri[2] = current; break;
      case kBottomCap: tri[0] = centre, tri[1] = current, tri[2] = previous; break;
      // The same winding as kBottomCap, only starting from another corner.
      default: tri[0] = current, tri[1] = previous, tri[2] = centre; break;
    }
    polygon(property, 3, tri, tri);
  }
}

// The parts don't share vertices. Side and caps meet because both use the same angles and heights.
void PrimitiveBuilder::cylinder(double rx, double h, double rz, const bool* on) {
  if (on[0]) roundSide(rx, h, rz, false);
  if (on[1]) cap(rx, h / 2, rz, 1, kTopCap);
  if (on[2]) cap(rx, -h / 2, rz, 2, kBottomCap);
}

void PrimitiveBuilder::cone(double rx, double h, double rz, const bool* on) {
  if (on[0]) roundSide(rx, h, rz, true);
  if (on[1]) cap(rx, -h / 2, rz, 1, kConeBottom);
}

// The ring may be an ellipse, but the tube stays a circle of radius tube, as rx and rz only move
// its centre.
void PrimitiveBuilder::torus(double rx, double rz, double tube) {
  for (int i = 0; i <= M; ++i) {
    const double t = static_cast<double>(i) / M;
    const double a = kFullTurn * t;
    // The tube circle turned about y by t·360 degrees, moved to the ring.
    const double theta = t * 360 * kHalfTurn / 180;
    for (int j = 0; j <= A; ++j) {
      const double s = static_cast<double>(j) / A;
      const double c = kFullTurn * s;
      point(Vector3(-tube * std::sin(c) * std::sin(theta) - rx * std::sin(a), -tube * std::cos(c),
                    -tube * std::sin(c) * std::cos(theta) - rz * std::cos(a)),
            Vector3(t, s, 0));
    }
  }
  auto index = [&](int i, int j) { return i * (A + 1) + j; };
  // Ring M closes on ring 0, column A on column 0.
  auto shared = [&](int i, int j) { return index(i == M ? 0 : i, j == A ? 0 : j); };
  for (int i = 1; i <= M; ++i) {
    for (int j = 1; j <= A; ++j) {
      const int corners[4][2] = {{i, j - 1}, {i, j}, {i - 1, j}, {i - 1, j - 1}};
      int v[4], t[4];
      for (int k = 0; k < 4; ++k) {
        v[k] = shared(corners[k][0], corners[k][1]);
        t[k] = index(corners[k][0], corners[k][1]);
      }
      polygon(0, 4, v, t);
    }
  }
}
