// The picks of objects: the nearest mesh element a world-space segment
// crosses, and whether the mesh reaches into a marquee frustum.
#include "core/PlaneEq.h"
#include "geometry/GeometryInterface.h"
#include "scene/Frustum.h"
#include "scene/Object.h"
#include "scene/Ray.h"

namespace {

constexpr double kShortestEdge = 0.001;

// Whether the segment passes on the same side of every edge of the polygon
// (either winding). Edges shorter than kShortestEdge have no side, and a
// segment running along an edge is on neither: it is inside, so that an
// edge two elements share is not a gap between them.
bool insideAllEdges(const qrArrayClass<Vector3>& points, const Vector3& p0, const Vector3& p1) {
  const Vector3 along = p1 - p0;
  bool positive = false, negative = false;
  for (int k = 0; k < points.count; ++k) {
    const Vector3& prev = points.data[k == 0 ? points.count - 1 : k - 1];
    const Vector3 edge = points.data[k] - prev;
    if (edge.length() < kShortestEdge) continue;
    const double s = dot(prev - p0, edge ^ along);
    if (s == 0) continue;
    if (s < 0)
      negative = true;
    else
      positive = true;  // a side that is not a number counts as positive
    if (positive && negative) return false;
  }
  return true;
}

}  // namespace

bool Object::intersects(const Frustum& frustum) {
  Matrix4 toLocal = worldMatrix();
  if (toLocal.invert() != 0) return false;
  // The frustum comes into the object's own space, not the mesh into world
  // space: eight points instead of every vertex.
  Frustum local;
  for (int c = 0; c < 8; ++c) local.corners[c] = toLocal * frustum.corners[c];
  local.buildPlanes();
  GeometryInterface* mesh = geometry(0, nullptr);
  return mesh && local.intersects(mesh);
}

bool Object::intersects(Ray& ray) {
  int element;
  double t;
  return intersectsRay(ray, &element, &t);
}

bool Object::intersectsRay(Ray& ray, int* element, double* t) {
  *element = -1;
  Matrix4 toLocal = worldMatrix();
  // An object squeezed flat has no surface to hit.
  if (toLocal.invert() != 0) return false;
  const Ray local(toLocal * ray.p0, toLocal * ray.p1);
  if (!intersect(localBounds(0), local)) return false;
  GeometryInterface* mesh = geometry(0, nullptr);
  if (!mesh) return false;

  const int vertexCount = mesh->vertexCount();
  qrArrayClass<Vector3> points;
  points.resize(256);
  double best = 1.0;
  for (int e = 0; e < mesh->elementCount(); ++e) {
    int type, property, nv, nt, nn;
    int *v, *tv, *nr;
    mesh->getElement2(e, &type, &property, &nv, &v, &nt, &tv, &nn, &nr, nullptr);
    points.count = 0;
    Bounds3 box;
    bool valid = true;
    for (int k = 0; k < nv && valid; ++k) {
      valid = v[k] >= 0 && v[k] < vertexCount;
      if (!valid) break;
      points.add(mesh->getVertex(v[k]));
      box.expand(points.data[k]);
    }
    if (!valid || !intersect(box, local)) continue;
    if (!insideAllEdges(points, local.p0, local.p1)) continue;
    const PlaneEq plane(points);
    const Vector3 n = plane.normal();
    if (n.length2() == 0) continue;
    const double d0 = dot(n, local.p0) + plane.d;
    const double d1 = dot(n, local.p1) + plane.d;
    if (d0 == d1) continue;
    const double u = d0 / (d0 - d1);
    // A later element must be strictly nearer to win.
    if (u >= 0 && u <= 1 && u < best) {
      *element = e;
      *t = u;
      best = u;
    }
  }
  return *element != -1;
}
