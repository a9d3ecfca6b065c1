/*
 * Spreads members along an ellipse or a rectangle and gives each one a transform. A cursor runs
 * along the members as if they stood in one line; its position divided by the line's total becomes
 * a fraction of the way round, which is then turned into a point and a heading. For each member
 * the "Before" step comes first, then the placement, then the "After" step, and the _V3 functions
 * belong together because they measure by sizes alone. Rings also need the arc table built
 * beforehand with the same S and p1, and its returned length passed as Lt.
 */
#include "animation/CalcDistributeCircleSquare.h"

#include <algorithm>
#include <cmath>
#include <ostream>

#include "animation/AnimPathAction.h"
#include "core/Matrix4.h"

namespace {

constexpr double kDegreesToRadians = 0.01745329278;
constexpr double kRadiansToDegrees = 57.2957786667;

struct Placement {
  Vector3 point;
  Vector3 rotation;
};

bool isRing(int type) { return type >= kDistributeCircleX && type <= kDistributeCircleZ; }

// A fraction of the way round, wrapped once into range (exactly 1 stays 1);
// a fraction that is not finite starts the arc.
double wrapOnce(double f) {
  if (!std::isfinite(f)) return 0.0;
  if (f < 0.0) return f + 1.0;
  if (f > 1.0) return f - 1.0;
  return f;
}

// Where along the line of members the cursor stands; a line without extent
// on that axis places its members at the start of the arc.
double along(double position, double extent) { return extent != 0.0 ? position / extent : 0.0; }

// Works at a quarter of the size first and doubles the point at the end. Angle 0 is the top of a Z
// ring and the angle grows towards positive x.
Placement placeOnRing(int type, double A, double Bv, double S, double o, double f, bool scaledPush,
                      const qrArrayClass<EllipseStruct>& table, double Lt) {
  // Takes the first sample whose arc reaches the wanted length, without interpolating. Entry 0
  // stands when none does. Only the ratio of arcLength to Lt counts, so the table's larger scale
  // cancels out.
  int entry = 0;
  for (int i = 0; i < table.count; ++i)
    if (table.data[i].arcLength >= Lt * f) {
      entry = i;
      break;
    }
  const double a = table.count > 0 ? table.data[entry].angle * kDegreesToRadians : 0.0;
  const double c = std::cos(a), s = std::sin(a);
  Vector3 Q = type == kDistributeCircleY   ? Vector3(0.25 * Bv * s, 0.0, 0.25 * A * c)
              : type == kDistributeCircleX ? Vector3(0.0, 0.25 * A * c, 0.25 * Bv * s)
                                           : Vector3(0.25 * Bv * s, 0.25 * A * c, 0.0);
  // The heading: the direction of the ellipse's normal at the point. A ring
  // without size has none and keeps heading 0.
  const double L = std::sqrt(c * c * Bv * Bv + s * s * A * A);
  // The clamp keeps rounding from pushing the value outside the range acos accepts.
  const double u = L > 0.0 ? std::clamp(Bv * c / L, -1.0, 1.0) : 1.0;
  const double v = L > 0.0 ? -A * s / L : 0.0;
  const double theta = std::acos(u) * kRadiansToDegrees;
  double phi = 0.0;
  // acos covers only half a turn, so the sign of v picks the side. On a Z ring at 90 degrees theta
  // and phi are 90 and the heading is -90 modulo a turn, as on the rectangle's right edge.
  if (type == kDistributeCircleZ)
    phi = v > 0.0 ? 360.0 - theta : theta;
  else
    phi = v > 0.0 ? 360.0 + theta : -theta;
  const double h = AnimPathAction::Mod360(-phi);
  double d = 0.0;
  const Vector3 n = unit(Q, &d);
  // Out by the member's own offset, scaled by the local radius where asked.
  const double push = scaledPush ? (S != 0.0 ? 4.0 * d * o / S : 0.0) : o;
  // Adding d doubles the quarter-size radius: on a circle with S = 100, d is 25 and the point ends
  // at 50 plus the push. The scaled push there is 4 * 25 * o / 100, which is just o.
  Q += n * (d + push);
  const Vector3 rotation = type == kDistributeCircleX   ? Vector3(h, 0.0, 0.0)
                           : type == kDistributeCircleY ? Vector3(0.0, h, 0.0)
                                                        : Vector3(0.0, 0.0, h);
  return {Q, rotation};
}

// The rectangle walked from the middle of its top edge to the right, down,
// left and back up.
Placement placeOnSquare(double A, double Bv, double o, double f) {
  const double Pr = 2.0 * Bv + 2.0 * A;
  if (Pr == 0.0 || !std::isfinite(Pr)) return {Vector3(0.0, A / 2.0 + o, 0.0), Vector3::zero()};
  // Shares of the perimeter taken by a height, a width and half a width. With both sides 100 the
  // corners fall at 0.125, 0.375, 0.625 and 0.875, so f = 0.25 gives y = 50 - 0.125 * 100 / 0.25 =
  // 0, the middle of the right edge.
  const double fh = A / Pr, fw = Bv / Pr, hw = fw / 2.0;
  if (f < hw) return {Vector3(f * (Bv / 2.0) / hw, A / 2.0 + o, 0.0), Vector3::zero()};
  if (f < fh + hw)
    return {Vector3(Bv / 2.0 + o, A / 2.0 - (f - (Bv / 2.0) / Pr) * A / fh, 0.0), Vector3(0.0, 0.0, -90.0)};
  if (f < fh + 1.5 * fw)
    return {Vector3(Bv / 2.0 - (f - (A + Bv / 2.0) / Pr) * Bv / fw, -A / 2.0 - o, 0.0), Vector3(0.0, 0.0, 180.0)};
  if (f < 1.5 * fw + 2.0 * fh)
    return {Vector3(-Bv / 2.0 - o, -A / 2.0 + (f - (A + 1.5 * Bv) / Pr) * A / fh, 0.0), Vector3(0.0, 0.0, 90.0)};
  return {Vector3(-Bv / 2.0 + (Bv / 2.0) * (f - (2.0 * A + 1.5 * Bv) / Pr) / hw, A / 2.0 + o, 0.0), Vector3::zero()};
}

// The member's pivot lands on the point; its own rotation and scale are replaced.
Transform placed(int type, Transform& t, const Placement& p) {
  Vector3 D = p.point;
  // Only the point is turned for an X ring; the heading in p.rotation stays as computed.
  if (type == kDistributeCircleX) D = Matrix4::rotation(90.0, 0.0, 0.0, nullptr) * D;
  Transform result("trs", "xyz");
  const Vector3 origin = t.origin();
  result.setOrigin(origin);
  // The pivot sits at translation plus origin, so the origin is taken off here to bring the pivot
  // onto the point.
  result.setTranslation(D - origin);
  result.setRotation(p.rotation);
  return result;
}

// The fraction of the ring for the cursor, before the start angle.
double ringFraction(int type, double span, const Vector3& cursor, const Vector3& total) {
  return type == kDistributeCircleX ? span * along(cursor.y, total.y) : span * along(cursor.x, total.x);
}

}  // namespace

void PrintTo(const EllipseStruct& e, std::ostream* os) {
  *os << "EllipseStruct{(" << e.x << ", " << e.y << ") at " << e.angle << " arc " << e.arcLength << "}";
}

// At most one radius shrinks and neither grows, since the divisor stays above 1. The cube makes
// small p1 values gentle: p1 = 100 gives e = 4 and A = S / 1.16, while -100 shrinks Bv by the same
// amount.
void CalcEllipseRadii(double S, double p1, double* A, double* Bv) {
  const double e = p1 * p1 * p1 * 0.000004;
  *A = S;
  *Bv = S;
  if (e < 0.0) *Bv = S / (1.0 - 0.04 * e);
  if (e > 0.0) *A = S / (1.0 + 0.04 * e);
}

// Sums the chords between samples, so that equal fractions of the returned length mean equal
// distances along the ellipse rather than equal angles. The lengths never decrease, which the
// first-match search in placeOnRing depends on.
double BuildEllipseTable(qrArrayClass<EllipseStruct>& table, double S, double p1) {
  double A = 0.0, Bv = 0.0;
  CalcEllipseRadii(S, p1, &A, &Bv);
  table.count = 0;
  for (int i = 0; i < kEllipseTableSize; ++i) {
    EllipseStruct e;
    e.angle = i / 999.0 * 360.0;
    const double a = e.angle * kDegreesToRadians;
    e.x = 5.0 * A * std::cos(a);
    e.y = 5.0 * Bv * std::sin(a);
    e.arcLength =
        i == 0 ? 0.0 : table.data[i - 1].arcLength + std::hypot(e.x - table.data[i - 1].x, e.y - table.data[i - 1].y);
    table.add(e);
  }
  return table.data[kEllipseTableSize - 1].arcLength;
}

// On a ring the first member stays at 0, and later ones advance by the part of their box left of
// the pivot. "After" adds the part to the right, so a box from -10 to 30 followed by its twin puts
// the cursors at 0 and 40. The square adds whole sizes here and nothing afterwards.
void CircleSquareCursorBefore(int type, int index, Vector3& P, const qrArrayClass<Bounds3>& B,
                              const qrArrayClass<Vector3>& Z, const qrArrayClass<Vector3>& C) {
  if (isRing(type)) {
    if (index == 0) return;
    P.x -= B.data[index].minX;
    P.y += Z.data[index].y - C.data[index].y;
    P.z += Z.data[index].z / 2.0;
  } else if (index == 0) {
    P.x -= B.data[0].minX;
    P.z += Z.data[0].z / 2.0;
    P.y += C.data[0].y;
  } else {
    P += Z.data[index];
  }
}

void CircleSquareCursorAfter(int type, int index, Vector3& P, const qrArrayClass<Bounds3>& B,
                             const qrArrayClass<Vector3>& Z, const qrArrayClass<Vector3>& C) {
  if (!isRing(type)) return;
  P.y += C.data[index].y;
  P.x += B.data[index].maxX;
  P.z += Z.data[index].z / 2.0;
}

// Widths 20 and 40 put a ring's cursors at 0 and 30. The square's stand at 10 and 50, and the
// placement takes off half a width to reach the same 0 and 30.
void CircleSquareCursorBefore_V3(int type, int index, Vector3& P, const qrArrayClass<Vector3>& Z3) {
  if (isRing(type)) {
    if (index > 0) P += Z3.data[index] / 2.0;
  } else {
    P += index == 0 ? Z3.data[0] / 2.0 : Z3.data[index];
  }
}

void CircleSquareCursorAfter_V3(int type, int index, Vector3& P, const qrArrayClass<Vector3>& Z3) {
  if (isRing(type)) P += Z3.data[index] / 2.0;
}

Transform CalcDistributeCircleSquare(DAGNode*, Transform& t, int type, double S, double p1, double p2, double p2b,
                                     int index, int, Vector3& cursor, Vector3& total, qrArrayClass<Bounds3>& bounds,
                                     qrArrayClass<Vector3>& sizes, qrArrayClass<Vector3>& centers,
                                     qrArrayClass<EllipseStruct>& table, double Lt) {
  double A = 0.0, Bv = 0.0;
  CalcEllipseRadii(S, p1, &A, &Bv);
  // The arc runs from p2 to p2b in degrees: 90 to 270 gives a span of 0.5, and a cursor halfway
  // along lands at 0.5 * 0.5 + 0.25 = 0.5.
  const double span = (p2b - p2) / 360.0;
  // X and Y rings get no outward offset, so their members' pivots stand on the ring itself.
  const double offset =
      type == kDistributeCircleX || type == kDistributeCircleY ? 0.0 : centers.data[index].y + bounds.data[index].minY;
  if (type == kDistributeSquare) {
    const double f = wrapOnce(along((cursor.x - sizes.data[index].x / 2.0) * span, total.x) + p2 / 360.0);
    return placed(type, t, placeOnSquare(A, Bv, offset, f));
  }
  const double f = wrapOnce(ringFraction(type, span, cursor, total) + p2 / 360.0);
  return placed(type, t, placeOnRing(type, A, Bv, S, offset, f, type == kDistributeCircleZ, table, Lt));
}

// Unlike the version above, this one has no end angle: members share the full turn from p2 on, and
// the offset is half the height, never scaled by the local radius.
Transform CalcDistributeCircleSquare_V3(DAGNode*, Transform& t, int type, double S, double p1, double p2, int index,
                                        int, Vector3& cursor, Vector3& total, Vector3&, qrArrayClass<Vector3>& sizes,
                                        qrArrayClass<EllipseStruct>& table, double Lt) {
  double A = 0.0, Bv = 0.0;
  CalcEllipseRadii(S, p1, &A, &Bv);
  const double offset = type == kDistributeCircleZ || type == kDistributeSquare ? sizes.data[index].y / 2.0 : 0.0;
  if (type == kDistributeSquare) {
    const double f = wrapOnce(along(cursor.x - sizes.data[index].x / 2.0, total.x) + p2 / 360.0);
    return placed(type, t, placeOnSquare(A, Bv, offset, f));
  }
  const double f = wrapOnce(ringFraction(type, 1.0, cursor, total) + p2 / 360.0);
  return placed(type, t, placeOnRing(type, A, Bv, S, offset, f, false, table, Lt));
}
