// Spike removal: sharp tips of offset loops are blunted.
#include <cmath>

#include "geometry/LoopSet.h"
#include "geometry/PolyShape2.h"

int isSpike(qrArrayClass<Vector2>& loop, qrArrayClass<int>& marks, int k, double cosLimit, double pullBack, Vector2* p1,
            Vector2* p2) {
  const int n = loop.count;
  if (n < 4) return 0;
  const int a = ((k % n) + n) % n, b = (a + 1) % n;
  if (marks.data[a] || marks.data[b]) return 0;
  if (distance(loop.data[a], loop.data[b]) > 0.001) return 0;
  int prev = (a + n - 1) % n;
  while (prev != b && marks.data[prev]) prev = (prev + n - 1) % n;
  if (prev == b) return 0;
  int next = (b + 1) % n;
  while (next != a && marks.data[next]) next = (next + 1) % n;
  if (next == a || next == prev) return 0;
  const Vector2 u = loop.data[a] - loop.data[prev], w = loop.data[next] - loop.data[b];
  // A neighbour on top of the tip gives no direction to measure (nor to
  // pull back along): no spike, rather than NaN points.
  const double lu = u.length(), lw = w.length();
  if (!(lu > 0) || !(lw > 0)) return 0;
  if (u.x * w.y - u.y * w.x < 0) return 0;  // a right turn
  if (cosLimit > -dot(u, w) / (lu * lw)) return 0;
  if (p1) *p1 = loop.data[a] - u * (pullBack / lu);
  if (p2) *p2 = loop.data[a] + w * (pullBack / lw);
  return 1;
}

int PolyShape2::spikeBuster(double angleDegrees, double pullBack) {
  const double cosLimit = std::cos(angleDegrees * 0.01745329278);
  LoopSet source(*this), target;
  qrArrayClass<int> marks;

  // First pass: points crowded around each tip go.
  for (int l = 0; l < source.loops.count; ++l) {
    qrArrayClass<Vector2>& loop = source.loops.data[l];
    const int n = loop.count;
    marks.expandTo(n);
    for (int k = 0; k < n; ++k) marks.data[k] = 0;
    for (int k = 0; k < n; ++k) {
      if (!isSpike(loop, marks, k, cosLimit, 0, nullptr, nullptr)) continue;
      const Vector2 tip = loop.data[k];
      for (int j = (k + n - 1) % n; j != (k + 1) % n; j = (j + n - 1) % n) {
        if (distance2(loop.data[j], tip) > 0.0625) break;
        marks.data[j] = 1;
      }
      for (int j = (k + 2) % n; j != k; j = (j + 1) % n) {
        if (distance2(loop.data[j], tip) > 0.0625) break;
        marks.data[j] = 1;
      }
    }
    qrArrayClass<Vector2> kept;
    for (int k = 0; k < n; ++k)
      if (!marks.data[k]) kept.add(loop.data[k]);
    if (kept.count > 2) target.loops.add(kept);
  }

  // Second pass: every remaining tip becomes a short blunt end.
  for (int l = 0; l < target.loops.count; ++l) {
    qrArrayClass<Vector2>& loop = target.loops.data[l];
    const int n = loop.count;
    marks.expandTo(n);
    for (int k = 0; k < n; ++k) marks.data[k] = 0;
    qrArrayClass<Vector2> rebuilt;
    for (int k = 0; k < n; ++k) {
      Vector2 p1, p2;
      if (isSpike(loop, marks, k, cosLimit, pullBack, &p1, &p2)) {
        rebuilt.add(p1);
        rebuilt.add(p1);
        rebuilt.add(p2);
        rebuilt.add(p2);
        ++k;  // its partner is part of the tip
      } else if (k == 0 && isSpike(loop, marks, n - 1, cosLimit, pullBack, nullptr, nullptr)) {
        // The tip made of the last point and this one is blunted at the end.
      } else {
        rebuilt.add(loop.data[k]);
      }
    }
    loop = rebuilt;
  }
  target.DoExport(*this);
  return 0;
}
