// The shading family that objects give the software renderer: per-texture-
// vertex gradients, world-space vertices and normals, and the interpolation
// record of one triangle.
#include "core/Failure.h"
#include "geometry/ObjDB.h"
#include "geometry/xfmNormal.h"
#include "scene/Object.h"
#include "scene/ShadingInfo.h"
#include "scene/ShadingInterpTriangle.h"

namespace {

// Elements handled between two questions to interruptFunc. The first question comes at element 0,
// so even a small mesh can be cancelled.
constexpr int kInterruptEvery = 5000;

// An entry of a per-index array, or the zero vector for an index the array
// does not hold (a mesh filled from outside may refer past its lists).
Vector3 entry(const qrArrayClass<Vector3>& list, int i) {
  return i >= 0 && i < list.count ? list.data[i] : Vector3::zero();
}

}  // namespace

// Finds how fast u and v change in space across one triangle. With corners (0,0,0), (2,0,0),
// (0,4,0) and texture corners (0,0), (1,0), (0,1), the u gradient is (0.5,0,0) and the v gradient
// (0,0.25,0). Returns -1 and leaves both outputs untouched when the triangle has no usable area.
int Object::triangleGradient(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& t0,
                             const Vector3& t1, const Vector3& t2, Vector3* uGradient, Vector3* vGradient) {
  const Vector3 e1 = p1 - p0, e2 = p2 - p0;
  const Vector3 n = e1 ^ e2;
  const double du1 = t1.x - t0.x, du2 = t2.x - t0.x;
  const double dv1 = t1.y - t0.y, dv2 = t2.y - t0.y;
  // The length of n is twice the triangle's area. Written as a negated comparison, the first test
  // also turns away coordinates that are not numbers.
  if (!(n.length2() > 0) || n.length() < 1e-5) return -1;
  // G with G·e1 = du1, G·e2 = du2 and G·n = 0: the inverse of the matrix
  // whose rows are e1, e2 and n applied to (du1, du2, 0).
  Matrix4 m = Matrix4::identity();
  const Vector3 rows[3] = {e1, e2, n};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) m.m[r][c] = rows[r][c];
  if (m.invert() < 0) return -1;
  *uGradient = Vector3(du1, du2, 0) * m;
  *vGradient = Vector3(dv1, dv2, 0) * m;
  return 0;
}

// Gives each texture vertex the summed gradients of the triangles that use it, reduced to a
// direction at the end. The sums are not weighted by area: a triangle over which the texture
// changes quickly has a longer gradient and so counts for more.
void Object::sumGradients(const ObjDB& mesh, qrArrayClass<Vector3>& u, qrArrayClass<Vector3>& v, double sliverTolerance,
                          bool askInterrupt) {
  const int k = mesh.textureVertexCount();
  u.expandTo(k);
  v.expandTo(k);
  // The arrays may hold an earlier result, and the loop below only adds to them.
  for (int i = 0; i < k; ++i) u.data[i] = v.data[i] = Vector3::zero();
  const int elements = mesh.elementCount();
  for (int e = 0; e < elements; ++e) {
    if (askInterrupt && e % kInterruptEvery == 0 && interruptFunc && interruptFunc(e, elements))
      throw Failure::cancelled("texture gradients interrupted");
    const ObjElement& el = mesh.elements.data[e];
    if (!el.textures || mesh.isSliverPolygon(e, sliverTolerance)) continue;
    const int* tv = el.textures;
    // Splits the polygon into a fan around corner 0: five corners give (0,1,2), (0,2,3) and
    // (0,3,4), and fewer than three give nothing.
    for (int j = 0; j + 2 < el.count; ++j) {
      const int c[3] = {0, j + 1, j + 2};
      bool inside = true;
      for (int q = 0; q < 3; ++q) inside = inside && tv[c[q]] >= 0 && tv[c[q]] < k;
      // Drops only this triangle, so the rest of the fan still counts. The indices are used
      // directly on u, v and the texture vertices below.
      if (!inside) continue;
      Vector3 gu, gv;
      if (triangleGradient(mesh.position(el.vertices[c[0]]), mesh.position(el.vertices[c[1]]),
                           mesh.position(el.vertices[c[2]]), mesh.textureVertices.data[tv[c[0]]],
                           mesh.textureVertices.data[tv[c[1]]], mesh.textureVertices.data[tv[c[2]]], &gu, &gv) != 0)
        continue;
      for (int q = 0; q < 3; ++q) {
        u.data[tv[c[q]]] += gu;
        v.data[tv[c[q]]] += gv;
      }
    }
  }
  for (int i = 0; i < k; ++i) {
    u.data[i] = unit(u.data[i]);
    v.data[i] = unit(v.data[i]);
  }
}

void Object::transformToWorld(const ObjDB& mesh, qrArrayClass<Vector3>& vertices, qrArrayClass<Vector3>& normals) {
  const Matrix4 w = worldMatrix();
  vertices.expandTo(mesh.vertexCount());
  for (int i = 0; i < vertices.count; ++i) vertices.data[i] = w * mesh.vertices.data[i];
  // Normals go through the inverse matrix, not w itself: under uneven scaling w would tilt them
  // away from the surface.
  const Matrix4 toLocal = inverse(w);
  normals.expandTo(mesh.normalCount());
  for (int i = 0; i < normals.count; ++i) normals.data[i] = xfmNormal(toLocal, mesh.normals.data[i]);
}

void Object::fillInterpTriangle(const ObjDB& mesh, const qrArrayClass<Vector3>& vertices,
                                const qrArrayClass<Vector3>& normals, const qrArrayClass<Vector3>& uGradients,
                                const qrArrayClass<Vector3>& vGradients, ShadingInfo* sample,
                                ShadingInterpTriangle* record) {
  *record = ShadingInterpTriangle();
  // Set before the early return below, so that even the record of an empty mesh names its object
  // and facing.
  record->object = this;
  record->backFacing = sample->backFacing != 0;
  const int elements = mesh.elementCount();
  // The clamped index is written back to the sample. With 12 elements, 12 becomes 11; with none it
  // becomes -1 and the next line returns.
  if (sample->element >= elements) sample->element = elements - 1;
  if (sample->element < 0) return;  // no mesh: nothing to shade

  // The front material whichever way the triangle faces.
  SurfaceMaterial* material = getElementMtl(sample->element, true);
  record->material = material;
  // Must run before wanted is read: whatever the material changes in the sample's wanted bits then
  // decides what fillTriangle fills in.
  if (material) material->optimizeShadingInfo(sample);
  record->wanted = sample->wanted;
  fillTriangle(mesh, vertices, normals, uGradients, vGradients, sample->element, sample->subTriangle, record);
  // Base and both edges are negated together, which reverses the interpolated normal at every
  // point of the triangle.
  if (sample->backFacing) {
    record->normEdge0 = -record->normEdge0;
    record->normEdge1 = -record->normEdge1;
    record->normBase = -record->normBase;
  }
}

// Stores each quantity as the value at the third corner plus two edges leading to the other
// corners, so base + edge0 is corner 0 and base + edge1 is the second corner. Returns false, with
// the record untouched, if the element or triangle does not exist. Fields that are not wanted are
// not written, so the caller must pass a record that already holds its defaults.
bool Object::fillTriangle(const ObjDB& mesh, const qrArrayClass<Vector3>& vertices,
                          const qrArrayClass<Vector3>& normals, const qrArrayClass<Vector3>& uGradients,
                          const qrArrayClass<Vector3>& vGradients, int element, int triangle,
                          ShadingInterpTriangle* record) {
  if (element < 0 || element >= mesh.elementCount()) return false;
  const ObjElement& el = mesh.elements.data[element];
  const int k = triangle;
  // Uses the same fan numbering as sumGradients: a quad has triangles 0 and 1, and 2 is refused
  // because 2 + 2 reaches its count of 4.
  if (k < 0 || k + 2 >= el.count) return false;
  const int c[3] = {0, k + 1, k + 2};
  const Vector3 p0 = entry(vertices, el.vertices[c[0]]);
  const Vector3 p1 = entry(vertices, el.vertices[c[1]]);
  const Vector3 p2 = entry(vertices, el.vertices[c[2]]);
  record->posEdge0 = p0 - p2;
  record->posEdge1 = p1 - p2;
  record->posBase = p2;

  if (!el.normals) {
    // The face normal in all three: interpolated and made unit it stays.
    const Vector3 n = unit((p0 - p2) ^ (p1 - p2));
    record->normEdge0 = record->normEdge1 = record->normBase = n;
  } else {
    const Vector3 n2 = entry(normals, el.normals[c[2]]);
    record->normEdge0 = entry(normals, el.normals[c[0]]) - n2;
    record->normEdge1 = entry(normals, el.normals[c[1]]) - n2;
    record->normBase = n2;
  }

  if (!el.textures) return true;
  const int t0 = el.textures[c[0]], t1 = el.textures[c[1]], t2 = el.textures[c[2]];
  if (record->wanted & ShadingInfo::kWantFootprint) {
    const Vector3 base = entry(mesh.textureVertices, t2);
    record->uvEdge0 = entry(mesh.textureVertices, t0) - base;
    record->uvEdge1 = entry(mesh.textureVertices, t1) - base;
    record->uvBase = base;
  }
  // Gradients are indexed by texture vertex, not by position, hence t0 to t2. An empty array means
  // they were never computed, and the fields keep their defaults.
  if ((record->wanted & ShadingInfo::kWantGradients) && uGradients.count > 0) {
    const Vector3 u2 = entry(uGradients, t2), v2 = entry(vGradients, t2);
    record->uGradEdge0 = entry(uGradients, t0) - u2;
    record->uGradEdge1 = entry(uGradients, t1) - u2;
    record->uGradBase = u2;
    record->vGradEdge0 = entry(vGradients, t0) - v2;
    record->vGradEdge1 = entry(vGradients, t1) - v2;
    record->vGradBase = v2;
  }
  return true;
}
