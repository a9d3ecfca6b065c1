/*
 * Answers position queries on polylines whose corners are indices into shared vertex and normal
 * arrays. A query by point finds the nearest segment and the parameter on it, then turns these
 * into an arc position or an interpolated point and normal. A query by arc position walks the
 * segments, adding lengths until the target is reached. Arc positions are scaled by the element's
 * stored length, which nothing here refreshes on its own: after a change to an element or its
 * vertices, elemUpdateArclen has to run first.
 */
#include "geometry/Shape2DB.h"

#include <cmath>

double point2Line(const Vector2& p, const Vector2& a, const Vector2& b, double* t) {
  const Vector2 d = b - a;
  const double len2 = d.length2();
  double s = 0;
  double dist;
  // Written as a negation so that a NaN length also takes this branch. Segments shorter than about
  // 0.032 count as the point a, which avoids dividing by almost nothing.
  if (!(len2 >= 0.001)) {
    dist = distance(p, a);
  } else {
    // Projects p onto the line through a and b. For a = (0,0), b = (10,0) and p = (4,3), s is 40 /
    // 100 = 0.4 and the distance 3.
    s = dot(p - a, d) / len2;
    if (s <= 0) {
      s = 0;
      dist = distance(p, a);
    } else if (s >= 1) {
      s = 1;
      dist = distance(p, b);
    } else {
      dist = distance(a + d * s, p);
    }
  }
  if (t) *t = s;
  return dist;
}

Shape2DB::Shape2DB() {
  vertices.step = normals.step = textureVertices.step = 20;
  elements.step = 4;
}

int Shape2DB::addElement(int type, int property, int count, const int* v, int textureCount, const int* t,
                         int normalCount, const int* n) {
  const Shape2Element element(type, property, count, v, textureCount, t, normalCount, n);
  return elements.add(element);
}

// The caller provides v, t and n with room for the element's counts, and an index e that is in
// range.
void Shape2DB::getElement(int e, int* type, int* property, int* count, int* v, int* textureCount, int* t,
                          int* normalCount, int* n) const {
  const Shape2Element& el = elements.data[e];
  *type = el.type;
  *property = el.property;
  *count = el.vertices.count;
  *textureCount = el.textureVertices.count;
  *normalCount = el.normals.count;
  for (int k = 0; k < el.vertices.count; ++k) v[k] = el.vertices.data[k];
  for (int k = 0; k < el.textureVertices.count; ++k) t[k] = el.textureVertices.data[k];
  for (int k = 0; k < el.normals.count; ++k) n[k] = el.normals.data[k];
}

// Only the counts go to zero; the arrays are not released here, so the next outline can fill them
// again.
void Shape2DB::reset() { vertices.count = normals.count = textureVertices.count = elements.count = 0; }

bool Shape2DB::walkable(int e) const {
  return e >= 0 && e < elements.count && elements.data[e].type != kPoint && elements.data[e].vertices.count > 0;
}

Vector2 Shape2DB::corner(const Shape2Element& el, int k) const {
  const int i = el.vertices.data[k];
  return i >= 0 && i < vertices.count ? vertices.data[i] : Vector2();
}

Vector2 Shape2DB::cornerNormal(const Shape2Element& el, int k) const {
  if (k >= el.normals.count) return Vector2();
  const int i = el.normals.data[k];
  return i >= 0 && i < normals.count ? normals.data[i] : Vector2();
}

void Shape2DB::elemUpdateArclen(int e) {
  if (e < 0 || e >= elements.count || elements.data[e].type == kPoint) return;
  Shape2Element& el = elements.data[e];
  double sum = 0;
  // Only consecutive corners are joined: no closing segment from the last corner back to the first
  // is added.
  for (int k = 1; k < el.vertices.count; ++k) sum += distance(corner(el, k - 1), corner(el, k));
  el.length = sum;
}

Bounds2 Shape2DB::elementBounds(int e) const {
  Bounds2 box;
  if (e < 0 || e >= elements.count) return box;
  const Shape2Element& el = elements.data[e];
  for (int k = 0; k < el.vertices.count; ++k) box.expand(corner(el, k));
  return box;
}

Shape2DB::Nearest Shape2DB::nearestSegment(const Shape2Element& el, const Vector2& p) const {
  Nearest best;
  double bestDistance = 0, walked = 0;
  // With a single vertex the loop does not run, and the defaults (segment 0, t 0) name that
  // vertex.
  for (int k = 0; k + 1 < el.vertices.count; ++k) {
    const Vector2 a = corner(el, k), b = corner(el, k + 1);
    double t;
    const double d = point2Line(p, a, b, &t);
    if (k == 0 || d < bestDistance) {  // a later segment wins only when strictly nearer
      bestDistance = d;
      best.segment = k;
      best.t = t;
      best.before = walked;
    }
    walked += distance(a, b);
  }
  return best;
}

void Shape2DB::onSegment(const Shape2Element& el, int k, double t, Vector2* xy, Vector2* ij) const {
  const int last = el.vertices.count - 1;
  // Clamping lets callers pass the last vertex as k with t = 0, although no segment starts there.
  const int k1 = k + 1 <= last ? k + 1 : last;
  // point2Line clamps to exactly 0 or 1, so these comparisons hit, and the ends return the stored
  // vertex without rounding from the interpolation.
  if (t == 0) {
    *xy = corner(el, k);
    *ij = unit(cornerNormal(el, k));
  } else if (t == 1) {
    *xy = corner(el, k1);
    *ij = unit(cornerNormal(el, k1));
  } else {
    const Vector2 a = corner(el, k), b = corner(el, k1);
    *xy = a + (b - a) * t;
    *ij = unit(cornerNormal(el, k1) * t + cornerNormal(el, k) * (1 - t));
  }
}

int Shape2DB::elemXYtoU(int e, const Vector2& p, double* u) {
  if (!walkable(e)) return -1;
  const Shape2Element& el = elements.data[e];
  const Nearest n = nearestSegment(el, p);
  // For vertices (0,0), (4,0), (4,6) with length 10 and p = (5,3), the second segment is nearest
  // with t = 0.5, so the position is 4 + 3 = 7 and u is 0.7.
  double at = n.before;
  if (el.vertices.count > 1) {
    const double seg = distance(corner(el, n.segment), corner(el, n.segment + 1));
    at += n.t == 1 ? seg : n.t * seg;
  }
  // An element of no length has every point at its start.
  if (u) *u = el.length > 0 ? at / el.length : 0;
  return 0;
}

int Shape2DB::elemXYtoXYIJ(int e, const Vector2& p, Vector2* xy, Vector2* ij) {
  if (!walkable(e)) return -1;
  const Shape2Element& el = elements.data[e];
  const Nearest n = nearestSegment(el, p);
  Vector2 a, b;
  onSegment(el, n.segment, n.t, &a, &b);
  if (xy) *xy = a;
  if (ij) *ij = b;
  return 0;
}

int Shape2DB::elemUtoXYIJ(int e, double u, Vector2* xy, Vector2* ij) {
  if (!walkable(e)) return -1;
  const Shape2Element& el = elements.data[e];
  const int last = el.vertices.count - 1;
  Vector2 a, b;
  if (u <= 0 || last == 0) {
    onSegment(el, 0, 0, &a, &b);
  } else if (u >= 1 || !(el.length > 0)) {
    onSegment(el, last, 0, &a, &b);
  } else {
    // Rounding may leave u past the walk: then the last vertex stands.
    onSegment(el, last, 0, &a, &b);
    double walked = 0;
    for (int k = 0; k < last; ++k) {
      const double seg = distance(corner(el, k), corner(el, k + 1));
      // With segments of 4 and 6 and u = 0.7, the first ends at 0.4 and is passed; the second ends
      // at 1, giving t = (7 - 4) / 6 = 0.5.
      if ((walked + seg) / el.length >= u) {
        const double t = seg > 0 ? (u * el.length - walked) / seg : 0;
        onSegment(el, k, t, &a, &b);
        break;
      }
      walked += seg;
    }
  }
  if (xy) *xy = a;
  if (ij) *ij = b;
  return 0;
}

int Shape2DB::elemSpan(int e, double u0, double u1, qrArrayClass<Vector2>& out) {
  if (!walkable(e)) return -1;
  // An empty or reversed span, or one with a NaN end, adds no points and still succeeds.
  if (!(u0 < u1)) return 0;
  const Shape2Element& el = elements.data[e];
  const int last = el.vertices.count - 1;
  if (last == 0 || !(el.length > 0)) {
    out.add(corner(el, 0));
    return 0;
  }
  auto pointAt = [&](int k, double before, double u) {
    const Vector2 a = corner(el, k), b = corner(el, k + 1);
    const double seg = distance(a, b);
    double t = seg > 0 ? (u * el.length - before) / seg : 0;
    // The clamp keeps the point on segment k when rounding, or a u outside 0 to 1, would carry it
    // past an end.
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return a + (b - a) * t;
  };
  // The search below stops at segment last - 1 at the latest, because pointAt reads corner k + 1.
  int k = 0;
  double before = 0;
  // The start segment: the first whose end lies at u0 or beyond (or the last).
  while (k < last - 1 && (before + distance(corner(el, k), corner(el, k + 1))) / el.length < u0) {
    before += distance(corner(el, k), corner(el, k + 1));
    ++k;
  }
  // With segments (0,0)-(4,0)-(4,6), u0 = 0.1 and u1 = 0.7, this adds (1,0), the loop adds (4,0),
  // and the last step adds (4,3).
  out.add(pointAt(k, before, u0));
  // Every vertex strictly inside the span, then the point at u1.
  while (k < last) {
    const double end = before + distance(corner(el, k), corner(el, k + 1));
    if (end / el.length >= u1) break;
    out.add(corner(el, k + 1));
    before = end;
    ++k;
  }
  // k reaches last only when no segment ends at u1 or beyond, as for u1 above 1; the final vertex
  // then closes the span.
  out.add(k < last ? pointAt(k, before, u1) : corner(el, last));
  return 0;
}
