// Cleaning, anchor points and normalisation of Curve2.
#include <cmath>

#include "core/Bounds2.h"
#include "geometry/Curve2.h"

// Thins the curve in place and turns it into kEmpty when no shape remains.
void Curve2::cleanMe(int* removed) {
  int gone = 0;
  const int n = controlPoints.count;
  if (type == kLinear) {
    // From the back, so the last point always stays.
    for (int k = n - 2; k >= 0; --k) {
      // Comparing with the surviving successor lets close points collapse step by step: x = 0,
      // 0.06, 0.12 loses 0.06, then 0 stays because it is 0.12 away.
      if (distance(controlPoints.data[k], controlPoints.data[k + 1]) <= 0.1) {
        controlPoints.del(k, 1, false);
        ++gone;
      }
    }
    // A lone survivor counts as removed too, so three coincident points report 3.
    if (controlPoints.count < 2) {
      gone += controlPoints.count;
      controlPoints.count = 0;
      type = kEmpty;
    }
  } else if (type == kBezier) {
    const Vector2* p = controlPoints.data;
    // Coinciding ends alone do not drop a Bezier, since a loop has them too; the second point must
    // also lie at the start.
    if (n < 2 || (distance(p[0], p[n - 1]) < 0.1 && distance(p[0], p[1]) < 0.1)) {
      gone = n;
      controlPoints.count = 0;
      type = kEmpty;
    }
  }
  controlPoints.resize(controlPoints.count);
  if (removed) *removed = gone;
}

void Curve2::anchorUvals(double start, double total, qrArrayClass<double>& list) const {
  if (type != kLinear && type != kBezier) return;
  // An outline of no length has no positions to divide out: all are 0.
  auto fraction = [total](double at) { return total > 0 ? at / total : 0.0; };
  // Only the outline's first curve adds its start; later ones share that point with the curve
  // before. Points at x = 0, 3, 10 with start 10 and total 20 add 0.65 and 1.
  if (start == 0) list.add(0);
  if (type == kLinear) {
    double walked = 0;
    for (int k = 1; k < controlPoints.count; ++k) {
      walked += distance(controlPoints.data[k - 1], controlPoints.data[k]);
      list.add(fraction(start + walked));
    }
  } else {
    // Uses the stored length, so computeLength must have run since the last change.
    list.add(fraction(start + length));
  }
}

bool Curve2::SnapToAnchorPnt(Vector2* point, double tolerance, double* accumulated) const {
  double dummy = 0;
  // Carries the length walked from curve to curve: a miss adds this whole curve, a hit stops at
  // the anchor. With null, the curve counts as the outline's first.
  double& acc = accumulated ? *accumulated : dummy;
  const int n = controlPoints.count;
  if (type == kLinear) {
    // The first point belongs to the previous curve unless this one starts the outline.
    const int first = acc == 0 ? 0 : 1;
    for (int k = first; k < n; ++k) {
      // The first point within tolerance wins, even if a later one is nearer.
      if (distance(*point, controlPoints.data[k]) <= tolerance) {
        *point = controlPoints.data[k];
        acc += arcLengthTo(k);
        return true;
      }
    }
    acc += linearLength();
    return false;
  }
  if (type == kBezier && n >= 1) {
    if (acc == 0 && distance(*point, controlPoints.data[0]) <= tolerance) {
      *point = controlPoints.data[0];
      return true;
    }
    const bool hit = distance(*point, controlPoints.data[n - 1]) <= tolerance;
    if (hit) *point = controlPoints.data[n - 1];
    acc += length;
    return hit;
  }
  return false;
}

void Curve2::normalize() {
  Bounds2 box;
  for (int k = 0; k < controlPoints.count; ++k) box.expand(controlPoints.data[k]);
  double wx = box.maxX - box.minX, wy = box.maxY - box.minY;
  // A flat side divides by 1, so a horizontal line lands on y = 0.
  if (std::fabs(wx) < 0.001) wx = 1;
  if (std::fabs(wy) < 0.001) wy = 1;
  for (int k = 0; k < controlPoints.count; ++k) {
    Vector2& p = controlPoints.data[k];
    p = Vector2((p.x - box.minX) / wx, (p.y - box.minY) / wy);
  }
  // The axes may scale differently, so the old length cannot simply be scaled.
  computeLength();
}
