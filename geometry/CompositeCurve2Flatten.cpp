// Flattening of an outline into polygon and line elements.
#include <cmath>

#include "geometry/CompositeCurve2.h"
#include "geometry/Geo2Interface.h"

namespace {

// Angle in degrees between two normals' directions; NaN when rounding puts
// the cosine outside [-1, 1], which counts as a sharp joint.
double jointAngle(const Vector2& a, const Vector2& b) { return std::acos(dot(unit(a), unit(b))) * 180.0 / 3.1415927; }

// Writes one chain as an element: its points, normals and a texture
// coordinate running from 1 at the first point to 0 at the last.
void emitChain(const qrArrayClass<Vector2>& pts, const qrArrayClass<Vector2>& normals, int count, int type,
               Geo2Interface* output, qrArrayClass<int>& v, qrArrayClass<int>& n, qrArrayClass<int>& t) {
  v.count = n.count = t.count = 0;
  for (int k = 0; k < count; ++k) {
    v.add(output->addVertex(pts.data[k]));
    n.add(output->addNormal(normals.data[k]));
  }
  double total = 0;
  for (int k = 1; k < count; ++k) total += distance(pts.data[k - 1], pts.data[k]);
  double walked = 0;
  for (int k = 0; k < count; ++k) {
    if (k > 0) walked += distance(pts.data[k - 1], pts.data[k]);
    // A chain of no length has its whole texture at the start.
    t.add(output->addTextureVertex(Vector2(1 - (total > 0 ? walked / total : 0), 0)));
  }
  output->addElement(type, 0, v.count, v.data, t.count, t.data, n.count, n.data);
}

}  // namespace

int CompositeCurve2::polylineFlatten(double flatness, double crease, Geo2Interface* output) const {
  if (!output) return -1;
  qrArrayClass<Vector2> chain, chainNormals, piece, pieceNormals;
  chain.step = chainNormals.step = 512;
  piece.step = pieceNormals.step = 64;
  qrArrayClass<int> v, n, t;
  for (int i = 0; i < curves.count; ++i) {
    const Curve2& curve = curves.data[i];
    piece.count = pieceNormals.count = 0;
    const int result = curve.polylineFlatten(flatness, piece, pieceNormals);
    if (result != 0) return result;
    int from = 0;
    if (chain.count > 0 && piece.count > 0 &&
        jointAngle(chainNormals.data[chain.count - 1], pieceNormals.data[0]) < crease)
      from = 1;  // smooth joint: the chain's last point stands for both
    for (int k = from; k < piece.count; ++k) {
      chain.add(piece.data[k]);
      chainNormals.add(pieceNormals.data[k]);
    }
    if (!endsChain(i)) continue;
    // A chain of Empty curves has nothing to emit.
    if (chain.count > 0) {
      const bool polygon = (curve.flags & Curve2::kClosed) || (closed & kClosed);
      int count = chain.count;
      if (polygon && count > 1 && jointAngle(chainNormals.data[count - 1], chainNormals.data[0]) < crease)
        --count;  // smooth closing joint: the last point repeats the first
      emitChain(chain, chainNormals, count, polygon ? Geo2Interface::kPolygon : Geo2Interface::kLine, output, v, n, t);
    }
    chain.count = chainNormals.count = 0;
  }
  return 0;
}
