#include "scene/Frustum.h"

#include "geometry/GeometryInterface.h"
#include "scene/Ray.h"

namespace {

// The corner triples of the six planes, each turning so that the normal
// points out of the volume.
constexpr int kPlaneCorners[6][3] = {{1, 0, 2}, {7, 6, 4}, {6, 2, 0}, {7, 5, 1}, {5, 4, 0}, {7, 3, 2}};
constexpr int kAllInside = 63;

double signedDistance(const PlaneEq& plane, const Vector3& p) { return dot(plane.normal(), p) + plane.d; }

}  // namespace

Frustum::Frustum(const Ray& r0, const Ray& r1, const Ray& r2, const Ray& r3) {
  const Ray* rays[4] = {&r0, &r1, &r2, &r3};
  for (int i = 0; i < 4; ++i) {
    corners[i] = rays[i]->p0;
    corners[i + 4] = rays[i]->p1;
  }
  buildPlanes();
}

void Frustum::buildPlanes() {
  // Three corners in a line leave a plane of zeros, which nothing is inside.
  for (int i = 0; i < 6; ++i)
    planes[i].set(corners[kPlaneCorners[i][0]], corners[kPlaneCorners[i][1]], corners[kPlaneCorners[i][2]]);
}

bool Frustum::intersects(const qrArrayClass<Vector3>& polygon) const {
  qrArrayClass<Vector3> current(polygon);
  qrArrayClass<Vector3> clipped;
  qrArrayClass<double> distances;
  for (const PlaneEq& plane : planes) {
    // Keep the part strictly inside this plane; points on it are dropped.
    distances.count = 0;
    for (int i = 0; i < current.count; ++i) distances.add(signedDistance(plane, current.data[i]));
    clipped.count = 0;
    for (int i = 0; i < current.count; ++i) {
      const int prev = i == 0 ? current.count - 1 : i - 1;
      const double dp = distances.data[prev], dc = distances.data[i];
      if (dp * dc < 0.0) {
        const double t = dp / (dp - dc);
        clipped.add(current.data[prev] * (1.0 - t) + current.data[i] * t);
      }
      if (dc < 0.0) clipped.add(current.data[i]);
    }
    if (clipped.count < 3) return false;
    current = clipped;
  }
  return true;
}

int Frustum::insideCode(const Vector3& p) const {
  int code = 0;
  for (int k = 0; k < 6; ++k) {
    // A plane of zeros (a marquee without area) has no inside: every point
    // would otherwise lie on it and count as inside.
    const PlaneEq& plane = planes[k];
    if (plane.a == 0.0 && plane.b == 0.0 && plane.c == 0.0) continue;
    if (signedDistance(plane, p) <= 0.0) code |= 1 << k;
  }
  return code;
}

bool Frustum::intersects(const GeometryInterface* mesh) const {
  if (!mesh) return false;
  const int vertices = mesh->vertexCount();
  if (vertices <= 0) return false;
  // One code per vertex, so that whole meshes are accepted or rejected
  // without clipping.
  qrArrayClass<unsigned char> codes;
  codes.expandTo(vertices);
  int any = 0;
  for (int i = 0; i < vertices; ++i) {
    const int code = insideCode(mesh->getVertex(i));
    if (code == kAllInside) return true;
    codes.data[i] = static_cast<unsigned char>(code);
    any |= code;
  }
  // Some plane has every vertex outside it.
  if (any != kAllInside) return false;
  qrArrayClass<Vector3> polygon;
  for (int e = 0; e < mesh->elementCount(); ++e) {
    int type = 0, property = 0, nv = 0, nt = 0, nn = 0;
    int *v = nullptr, *t = nullptr, *n = nullptr;
    mesh->getElement2(e, &type, &property, &nv, &v, &nt, &t, &nn, &n, nullptr);
    if (!v || nv < 3) continue;
    int code = 0;
    bool valid = true;
    for (int i = 0; i < nv && valid; ++i) {
      // An index outside the vertex list marks a damaged element: skipped.
      valid = v[i] >= 0 && v[i] < vertices;
      if (valid) code |= codes.data[v[i]];
    }
    if (!valid || code != kAllInside) continue;
    polygon.count = 0;
    for (int i = 0; i < nv; ++i) polygon.add(mesh->getVertex(v[i]));
    if (intersects(polygon)) return true;
  }
  return false;
}
