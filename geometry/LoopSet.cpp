/*
 * Turns a shape's linked points into plain point lists, thins them and writes them back with fresh
 * corner normals. Import follows the next links and marks each point visited, so a loop is
 * gathered once, from its lowest index when the links close. Export clears the shape first, so
 * whatever was not imported is lost.
 */
#include "geometry/LoopSet.h"

#include "geometry/PolyShape2.h"

int LoopSet::DoImport(const PolyShape2& shape) {
  loops.count = 0;
  const int n = shape.prec.count;
  qrArrayClass<bool> visited;
  visited.expandTo(n);
  for (int i = 0; i < n; ++i) visited.data[i] = false;
  for (int i = 0; i < n; ++i) {
    if (visited.data[i]) continue;
    visited.data[i] = true;
    if (!shape.isLive(i) || shape.prec.data[i].next < 0) continue;
    qrArrayClass<Vector2> loop;
    loop.add(shape.pointOf(i));
    int cur = shape.prec.data[i].next;
    while (cur >= 0 && cur < n && !visited.data[cur]) {
      // The loops finished before this one stay in the list; the broken one is not added.
      if (!shape.isLive(cur)) return -1;  // a deleted link inside a loop
      loop.add(shape.pointOf(cur));
      visited.data[cur] = true;
      cur = shape.prec.data[cur].next;
    }
    loops.add(loop);
  }
  return 0;
}

int LoopSet::DoExport(PolyShape2& shape) const {
  shape.reset();
  qrArrayClass<Vector2> seconds;
  for (int l = 0; l < loops.count; ++l) {
    const qrArrayClass<Vector2>& loop = loops.data[l];
    const int n = loop.count;
    seconds.count = 0;
    auto along = [](Vector2 d) {
      const double len = d.length();
      return len > 0.001 ? d / len : d;
    };
    for (int k = 0; k < n; ++k) {
      const Vector2 u = along(loop.data[k] - loop.data[(k + n - 1) % n]);
      const Vector2 w = along(loop.data[(k + 1) % n] - loop.data[k]);
      const Vector2 d = unit(u + w);
      // A quarter turn to the right, which points outward on a counter-clockwise loop: arriving
      // along (0, -1) and leaving along (1, 0) gives about (-0.71, -0.71).
      seconds.add(Vector2(d.y, -d.x));
    }
    shape.addLoop(loop, seconds);
  }
  return 0;
}

int LoopSet::filter(double minDistance, int keepCorners) {
  const double d2 = minDistance * minDistance;
  qrArrayClass<qrArrayClass<Vector2>> result;
  for (int l = 0; l < loops.count; ++l) {
    const qrArrayClass<Vector2>& loop = loops.data[l];
    if (loop.count == 0) continue;
    qrArrayClass<Vector2> out;
    out.add(loop.data[0]);
    int added = 0;
    for (int k = 1; k < loop.count; ++k) {
      const Vector2& p = loop.data[k];
      // Measured from the last point kept, not the last one read, so a run of tiny steps still
      // yields a point once it has moved far enough.
      if (distance2(p, out.data[out.count - 1]) > d2) {
        out.add(p);
        ++added;
      } else if (keepCorners && out.count >= 2 && distance2(out.data[out.count - 1], out.data[out.count - 2]) > d2) {
        const Vector2 corner = out.data[out.count - 1];  // a copy: growing frees the slots
        out.add(corner);                                 // the corner stands twice
      }
    }
    if (out.count > 2 && distance2(out.data[0], out.data[out.count - 1]) < d2) {
      if (!keepCorners) {
        --out.count;
      } else if (distance2(out.data[0], out.data[1]) < d2) {
        --out.count;
        if (out.count >= 2 && distance2(out.data[out.count - 1], out.data[out.count - 2]) < d2) --out.count;
      }
    }
    // The first point and doubled corners are not in added, so a loop needs three more kept points
    // to stay.
    if (added > 2) result.add(out);
  }
  loops = result;
  return 0;
}
