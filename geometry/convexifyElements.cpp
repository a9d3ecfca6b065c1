// Concave mesh polygons replaced by convex pieces through the outline
// engine's polygon extraction.
#include <cmath>

#include "core/PlaneEq.h"
#include "geometry/ElementView.h"
#include "geometry/MeshConversions.h"
#include "geometry/PolyShape2.h"

namespace {

// The corners of an element in its own plane, seen from the side its
// normal faces (so a counter-clockwise face stays counter-clockwise).
bool projectCorners(const qrArrayClass<Vector3>& corners, qrArrayClass<Vector2>& flat) {
  const PlaneEq plane(corners);
  const Vector3 n = plane.normal();
  if (n.length2() == 0) return false;
  // The axis the normal leans on less, of x and y, is never parallel to it, so the cross product
  // below cannot vanish. For n = (0, 0, 1), r is (1, 0, 0), u is (0, -1, 0) and v is (1, 0, 0),
  // and u ^ v gives n again.
  const Vector3 r = std::fabs(n.x) <= std::fabs(n.y) ? Vector3(1, 0, 0) : Vector3(0, 1, 0);
  const Vector3 u = unit(r ^ n), v = unit(n ^ u);
  flat.count = 0;
  for (int k = 0; k < corners.count; ++k) {
    const Vector3 d = corners.data[k] - corners.data[0];
    flat.add(Vector2(dot(d, u), dot(d, v)));
  }
  return true;
}

// True unless every corner turns strictly left. Collinear corners count as concave too: (0, 0),
// (1, 0), (2, 0) give a product of 0. The negated test also catches a product that is not a
// number.
bool isConcave(const qrArrayClass<Vector2>& p) {
  const int n = p.count;
  for (int k = 0; k < n; ++k) {
    const Vector2 a = p.data[k], b = p.data[(k + 1) % n], c = p.data[(k + 2) % n];
    if (!((b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x) > 0)) return true;
  }
  return false;
}

}  // namespace

int convexifyElements(const GeometryInterface* source, GeometryInterface* target) {
  if (!source || !target) return 0;
  // Counted before anything is added, so the loops stay bounded when target is the source.
  // Elements keep their source indices, which therefore have to mean the same entries in target.
  const int nv = source->vertexCount(), nt = source->textureVertexCount(), nn = source->normalCount();
  for (int i = 0; i < nv; ++i) target->addVertex(source->getVertex(i));
  for (int i = 0; i < nt; ++i) target->addTextureVertex(source->getTextureVertex(i));
  for (int i = 0; i < nn; ++i) target->addNormal(source->getNormal(i));

  ElementView e;
  PolyShape2 shape;
  qrArrayClass<Vector3> corners;
  qrArrayClass<Vector2> flat;
  qrArrayClass<int> v, t, n;  // copies, so a target that is the source stays safe
  qrArrayClass<qrArrayClass<int>> pieces;
  const int elements = source->elementCount();
  for (int i = 0; i < elements; ++i) {
    if (!e.read(*source, i)) {
      reportBadElement("convexifyElements", i);
      continue;
    }
    corners.count = 0;
    for (int k = 0; k < e.count; ++k) corners.add(source->getVertex(e.vertices[k]));
    if (!projectCorners(corners, flat)) continue;  // no plane: a degenerate element
    v.count = t.count = n.count = 0;
    v.add(e.vertices, e.count);
    if (e.textures) t.add(e.textures, e.count);
    if (e.normals) n.add(e.normals, e.count);
    const int property = e.property;
    if (!isConcave(flat)) {
      target->addElement(GeometryInterface::kPolygon, property, v.count, v.data, t.count, t.data, n.count, n.data, -1);
      continue;
    }
    // One shape serves all the elements, so the previous loop has to go before this one is added.
    shape.reset();
    shape.addLoop(flat, flat);
    shape.extractConvexPieces(256, pieces);
    qrArrayClass<int> pv, pt, pn;
    // An element that yields no pieces adds nothing to target.
    for (int p = 0; p < pieces.count; ++p) {
      const qrArrayClass<int>& piece = pieces.data[p];
      pv.count = pt.count = pn.count = 0;
      for (int k = 0; k < piece.count; ++k) {
        // A piece lists positions in the element's corner list, not mesh indices: with v = {7, 8,
        // 9, 4}, corner 3 is vertex 4. The same position picks the texture and normal index, so
        // each corner keeps its attributes.
        const int corner = piece.data[k];
        pv.add(v.data[corner]);
        if (t.count) pt.add(t.data[corner]);
        if (n.count) pn.add(n.data[corner]);
      }
      target->addElement(GeometryInterface::kPolygon, property, pv.count, pv.data, pt.count, pt.data, pn.count, pn.data,
                         -1);
    }
  }
  return 0;
}
