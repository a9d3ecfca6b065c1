// Cutting and tiling: loops split along lines, or only given points where
// their edges cross lines.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/Diagnostics.h"
#include "geometry/PolyShape2.h"

namespace {

struct CutSite {
  int link;
  double position;  // along the cutting line
};

// The tiling never lays more lines than this across a shape: a tiny step
// over a large shape would otherwise run for ever.
constexpr double kMaxTileLines = 100000;

}  // namespace

int PolyShape2::cutComparison(const void* a, const void* b) {
  const double pa = static_cast<const CutSite*>(a)->position;
  const double pb = static_cast<const CutSite*>(b)->position;
  return pa < pb ? -1 : (pa > pb ? 1 : 0);
}

int PolyShape2::crack(const Line2& line) {
  const int existing = prec.count;
  const bool keepSeconds = hasSeconds();
  for (int i = 0; i < existing; ++i) {
    const int n = isLive(i) ? liveNext(i) : -1;
    if (n < 0) continue;
    const int va = prec.data[i].vertexID, vb = prec.data[n].vertexID;
    const Vector2 a = points.data[va], b = points.data[vb];
    const double da = line.distance(a), db = line.distance(b);
    if ((da > 0) == (db > 0)) continue;
    const double t = da / (da - db);
    if (!(t >= 0.001 && t <= 0.999)) continue;
    Vector2 second;
    if (keepSeconds) second = seconds.data[va] * (1 - t) + seconds.data[vb] * t;
    const int v = addPoint(a * (1 - t) + b * t, second);
    const int made = addLink(v, n);  // may move the prec list: link it after
    prec.data[i].next = made;
  }
  return 0;
}

int PolyShape2::cut(const Line2& line) {
  const int existing = prec.count;
  const bool keepSeconds = hasSeconds();
  qrArrayClass<CutSite> leaving, entering;
  for (int i = 0; i < existing; ++i) {
    const int n = isLive(i) ? liveNext(i) : -1;
    if (n < 0) continue;
    const int va = prec.data[i].vertexID, vb = prec.data[n].vertexID;
    const Vector2 a = points.data[va], b = points.data[vb];
    const double da = line.distance(a), db = line.distance(b);
    if ((da > 0) == (db > 0)) continue;
    const double t = da / (da - db);
    if (!std::isfinite(t)) continue;
    int site;
    Vector2 x;
    if (t < 0.001) {
      // At a: a new link at a takes over everything that led to i.
      x = a;
      site = addLink(va, i);
      for (int j = 0; j < prec.count; ++j)
        if (j != site && prec.data[j].vertexID >= 0 && prec.data[j].next == i) prec.data[j].next = site;
    } else if (t > 0.999) {
      x = b;
      site = addLink(vb, n);
      prec.data[i].next = site;
    } else {
      x = a * (1 - t) + b * t;
      Vector2 second;
      if (keepSeconds) second = seconds.data[va] * (1 - t) + seconds.data[vb] * t;
      const int v = addPoint(x, second);
      const int c2 = addLink(v, n);
      site = addLink(v, c2);
      prec.data[i].next = site;
    }
    const CutSite s{site, line.tValue(x)};
    if (da > db)
      leaving.add(s);
    else
      entering.add(s);
  }
  if (leaving.count == 0 && entering.count == 0) return 0;
  if (leaving.count != entering.count) {
    Diagnostics::report("exception:  number of cuts sites differs in 2d clip.");
    return -1;
  }
  auto byPosition = [](const CutSite& p, const CutSite& q) { return cutComparison(&p, &q) < 0; };
  std::stable_sort(leaving.data, leaving.data + leaving.count, byPosition);
  std::stable_sort(entering.data, entering.data + entering.count, byPosition);
  for (int k = 0; k < leaving.count; ++k) {
    PointRecord& l = prec.data[leaving.data[k].link];
    PointRecord& e = prec.data[entering.data[k].link];
    const int t = l.next;
    l.next = e.next;
    e.next = t;
  }
  return 0;
}

int PolyShape2::tile(Vector2 step, Vector2 origin, int crackOnly) {
  Bounds2 box;
  for (int i = 0; i < prec.count; ++i)
    if (isLive(i)) box.expand(pointOf(i));
  if (box.isNull()) return 0;
  for (int axis = 0; axis < 2; ++axis) {
    const double s = axis == 0 ? step.x : step.y, o = axis == 0 ? origin.x : origin.y;
    const double lo = axis == 0 ? box.minX : box.minY, hi = axis == 0 ? box.maxX : box.maxY;
    if (!(s > 0)) continue;
    const double first = std::trunc((lo - o) / s), last = std::trunc((hi - o) / s);
    if (!std::isfinite(first) || !std::isfinite(last) || last - first > kMaxTileLines) return -1;
    for (double i = first; i <= last; ++i) {
      const double at = i * s + o;
      const Line2 line = axis == 0 ? Line2(Vector2(at, 0), Vector2(at, 1)) : Line2(Vector2(0, at), Vector2(1, at));
      if (crackOnly)
        crack(line);
      else if (cut(line) == -1)
        return -1;
    }
  }
  return 0;
}
