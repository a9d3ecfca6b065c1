// Placement of a pose's members one after another along a ring about the X,
// Y or Z axis or along a rectangle in the XY plane, each in the slot that
// matches how far along the line of all members it stands, turned to face
// outwards. A table of points of the ellipse spaces the ring by arc length.
#pragma once

#include <iosfwd>

#include "core/Bounds3.h"
#include "core/Vector3.h"
#include "core/qrArrayClass.h"
#include "scene/Transform.h"

class DAGNode;

// The distribution codes these placements serve.
enum eCircleSquareType : int {
  kDistributeCircleX = 10194,
  kDistributeCircleY = 10195,
  kDistributeCircleZ = 10196,
  kDistributeSquare = 10197,
};

// One point of the ellipse table.
struct EllipseStruct {
  double x;
  double y;
  double angle;      // degrees: the parameter of the point
  double arcLength;  // along the polyline from point 0
};

void PrintTo(const EllipseStruct& e, std::ostream* os);

inline constexpr int kEllipseTableSize = 1000;

// The ellipse radii A and Bv for the size S and the aspect p1 (0 gives a
// circle; negative aspects narrow one axis, positive ones the other).
void CalcEllipseRadii(double S, double p1, double* A, double* Bv);
// Fills `table` with the 1000 points of the ellipse and answers its length
// Lt (the arc length of the last point).
double BuildEllipseTable(qrArrayClass<EllipseStruct>& table, double S, double p1);

// The caller's running cursor for member `index` (0 first), before and after
// its placement; `cursor` starts at (0, 0, 0) before the first member.
void CircleSquareCursorBefore(int type, int index, Vector3& cursor, const qrArrayClass<Bounds3>& bounds,
                              const qrArrayClass<Vector3>& sizes, const qrArrayClass<Vector3>& centers);
void CircleSquareCursorAfter(int type, int index, Vector3& cursor, const qrArrayClass<Bounds3>& bounds,
                             const qrArrayClass<Vector3>& sizes, const qrArrayClass<Vector3>& centers);
// The same for segments older than animation version 4, with their sizes.
void CircleSquareCursorBefore_V3(int type, int index, Vector3& cursor, const qrArrayClass<Vector3>& sizes);
void CircleSquareCursorAfter_V3(int type, int index, Vector3& cursor, const qrArrayClass<Vector3>& sizes);

// The member's new transform: its pivot (t's origin) on the ring or the
// rectangle, turned outwards, unit scale. S is the size, p1 the aspect, p2
// and p2b the start and end angles in degrees; `total` is the sum of all
// members' measured sizes. Members of a line without extent, a size of 0 and
// angles that are not finite all give a defined place, never a NaN.
Transform CalcDistributeCircleSquare(DAGNode* node, Transform& t, int type, double S, double p1, double p2, double p2b,
                                     int index, int count, Vector3& cursor, Vector3& total,
                                     qrArrayClass<Bounds3>& bounds, qrArrayClass<Vector3>& sizes,
                                     qrArrayClass<Vector3>& centers, qrArrayClass<EllipseStruct>& table, double Lt);
// The placement of segments older than animation version 4: always a full
// turn, offsets from the older sizes.
Transform CalcDistributeCircleSquare_V3(DAGNode* node, Transform& t, int type, double S, double p1, double p2,
                                        int index, int count, Vector3& cursor, Vector3& total, Vector3& largest,
                                        qrArrayClass<Vector3>& sizes, qrArrayClass<EllipseStruct>& table, double Lt);
