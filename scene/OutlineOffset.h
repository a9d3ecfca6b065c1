// Moving a closed loop sideways: the front-face offset and every bevel ring
// of an extruded object. Each corner goes where its two neighbouring edges,
// moved by the distance, meet (a mitre); very sharp corners next to a tiny
// edge are moved along one edge's normal instead of to a far-away mitre, and
// an optional repair pulls back runs of points that folded over the input.
//
// A positive distance moves a loop to the right of its direction of travel:
// outer loops counter-clockwise and holes clockwise grow away from the solid.
#pragma once

#include "core/Vector2.h"
#include "core/qrArrayClass.h"
#include "geometry/Line2.h"

// How runs of offset points that fold back over the input loop are repaired.
enum MitreFan : int {
  kMitreFanNone = 0,      // left as placed
  kMitreFanEveryRun = 1,  // every folded run is pulled back
  kMitreFanNearRuns = 2,  // only runs that meet the loop near where they end
};

// The last edge of non-zero length that ends at point i (stepping back over
// zero-length edges, at most n tries).
Line2 findPreviousEdge(int i, const qrArrayClass<Vector2>& loop);
// The first edge of non-zero length that starts at point i.
Line2 findNextEdge(int i, const qrArrayClass<Vector2>& loop);

// 1 when p lies closer than tol to the edge from point i to point i + 1.
int pointHitsEdge(const Vector2& p, const qrArrayClass<Vector2>& loop, double tol, int i);
// 1 at the first edge that p hits (its index stored in *edge when given).
int pointHitsLoop(const Vector2& p, const qrArrayClass<Vector2>& loop, double tol, int* edge);
// Bisects from a towards b: *result is the last point found clear of the
// loop; *hitCount becomes one more than the index of the edge hit (only
// written when some edge is hit).
void iterateOnEdge(const Vector2& a, const Vector2& b, const qrArrayClass<Vector2>& loop, double tol, Vector2* result,
                   int* hitCount);

// One outward unit normal per loop point (the right-hand normal of the
// averaged direction through the point).
int findFaceNormals(const qrArrayClass<Vector2>& loop, qrArrayClass<Vector2>& normals);

// One offset point per loop point, in order; always 0.
int offsetFace(const qrArrayClass<Vector2>& loop, double distance, qrArrayClass<Vector2>& out, int mitreFan);
// The same with the sharp-corner test following the sign of the distance.
int offsetFace_EdgeOffsetVersion(const qrArrayClass<Vector2>& loop, double distance, qrArrayClass<Vector2>& out,
                                 int mitreFan);
