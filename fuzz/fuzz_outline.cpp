// The outline engine as the extrusion drives it, over loops made from
// arbitrary bytes: orientation, union, spike removal, welding, tiling and
// convex extraction. Coordinates are coarse, with nudges of a fraction of
// the engine's tolerance, so that coincident points, collinear edges and
// slivers around the tolerance are common. Every live link must stay on a
// closed loop after the union.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "geometry/PolyShape2.h"

namespace {

struct Bytes {
  const uint8_t* data;
  size_t size;
  size_t at = 0;
  int next() { return at < size ? data[at++] : 0; }
};

bool onClosedLoops(const PolyShape2& shape) {
  for (int s = 0; s < shape.prec.count; ++s) {
    if (!shape.isLive(s)) continue;
    int cur = s, steps = 0;
    do {
      cur = shape.liveNext(cur);
      if (cur < 0 || ++steps > shape.prec.count) return false;
    } while (cur != s);
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Bytes in{data, size};
  PolyShape2 shape;
  const int loops = 1 + in.next() % 6;
  for (int l = 0; l < loops; ++l) {
    qrArrayClass<Vector2> pts, seconds;
    const int n = in.next() % 24;
    for (int k = 0; k < n; ++k) {
      const int x = in.next(), y = in.next(), nudge = in.next();
      // Whole units, or a few thousandths off them.
      const double dx = (nudge & 0x0f) * 0.0003, dy = (nudge >> 4) * 0.0003;
      pts.add(Vector2(x + dx, y + dy));
      seconds.add(Vector2(1, 0));
    }
    shape.addLoop(pts, seconds);
  }
  const int settings = in.next();
  shape.orientHoles();
  shape.findUnionShape();
  if (!onClosedLoops(shape)) std::abort();
  shape.spikeBuster(10 + settings % 80, 0.5);
  PolyShape2 caps(shape);
  caps.weld(0.001, 0);
  if (settings & 0x80) caps.tile(Vector2(7 + settings % 13, 5 + settings % 11), Vector2(0.5, 0.25), 0);
  qrArrayClass<qrArrayClass<int>> pieces;
  caps.extractConvexPieces(3 + settings % 14, pieces);
  return 0;
}
