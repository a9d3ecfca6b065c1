// Making the loops of a PolyShape2 an arrangement for the union: points
// within the tolerance of an edge go into it, and crossing edges get a
// shared point.
#include <algorithm>
#include <cmath>

#include "geometry/IntervalIterator.h"
#include "geometry/PolyShape2.h"

void PolyShape2::edgeSpans(double grow, qrArrayClass<Interval>& spans) const {
  spans.expandTo(prec.count);
  for (int i = 0; i < prec.count; ++i) {
    const int n = isLive(i) ? liveNext(i) : -1;
    if (n < 0) {
      spans.data[i] = Interval::none();
      continue;
    }
    const double xa = pointOf(i).x, xb = pointOf(n).x;
    spans.data[i] = Interval(std::fmin(xa, xb) - grow, std::fmax(xa, xb) + grow);
  }
}

// One sweep over pairs of edges whose x-extents come within the tolerance:
// an end point of either lying within the tolerance of the other's inside
// goes into it; otherwise edges that share no point and cross get a new
// shared point. Answers how many points were put into edges.
int PolyShape2::splitEdges(double tolerance) {
  qrArrayClass<Interval> spans;
  edgeSpans(tolerance, spans);
  qrArrayClass<EdgeInsert> inserts;
  const double tol2 = tolerance * tolerance;
  // Point v within the tolerance of the inside of the edge of link e?
  auto nearInside = [&](int e, int v, double* t) {
    const Vector2 p0 = pointOf(e), d = pointOf(liveNext(e)) - p0, w = points.data[v] - p0;
    const double len2 = d.length2();
    if (!(len2 > 0)) return false;
    *t = dot(w, d) / len2;
    if (!(*t > 0 && *t < 1)) return false;
    const double off = cross(d, w);
    return off * off <= tol2 * len2;
  };
  IntervalIterator pairs(spans);
  int a, b;
  while (pairs.getPair(&a, &b)) {
    const int an = liveNext(a), bn = liveNext(b);
    if (an < 0 || bn < 0) continue;
    const int ends[4] = {prec.data[a].vertexID, prec.data[an].vertexID, prec.data[b].vertexID,
                         prec.data[bn].vertexID};
    bool near = false;
    for (int k = 0; k < 4; ++k) {
      const int edge = k < 2 ? b : a, v = ends[k];
      const int e0 = prec.data[edge].vertexID, e1 = prec.data[liveNext(edge)].vertexID;
      double t;
      if (v != e0 && v != e1 && nearInside(edge, v, &t)) {
        inserts.add(EdgeInsert{edge, t, v});
        near = true;
      }
    }
    if (near || ends[0] == ends[2] || ends[0] == ends[3] || ends[1] == ends[2] || ends[1] == ends[3]) continue;
    const Vector2 a0 = points.data[ends[0]], da = points.data[ends[1]] - a0;
    const Vector2 b0 = points.data[ends[2]], db = points.data[ends[3]] - b0;
    const double den = cross(da, db);
    if (den == 0 || !std::isfinite(den)) continue;  // parallel: overlaps go by their points
    const double t = cross(b0 - a0, db) / den;
    const double u = cross(b0 - a0, da) / den;
    if (!(t >= 0 && t <= 1 && u >= 0 && u <= 1)) continue;
    Vector2 second;
    if (hasSeconds()) second = seconds.data[ends[0]] * (1 - t) + seconds.data[ends[1]] * t;
    const int v = addPoint(a0 + da * t, second);
    inserts.add(EdgeInsert{a, t, v});
    inserts.add(EdgeInsert{b, u, v});
  }
  // A point met through several pairs goes into an edge once.
  std::sort(inserts.data, inserts.data + inserts.count, [](const EdgeInsert& x, const EdgeInsert& y) {
    return x.link != y.link ? x.link < y.link : x.vertex < y.vertex;
  });
  int kept = 0;
  for (int k = 0; k < inserts.count; ++k)
    if (kept == 0 || inserts.data[kept - 1].link != inserts.data[k].link ||
        inserts.data[kept - 1].vertex != inserts.data[k].vertex)
      inserts.data[kept++] = inserts.data[k];
  inserts.count = kept;
  spliceInserts(inserts);
  return kept;
}
