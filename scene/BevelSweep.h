// The bevels of an extruded object: every loop of the prepared face carried
// along the sampled paths of a bevel profile, one ring per sample (the loop
// offset sideways and placed at a depth), consecutive rings stitched into
// bands.
//
// Bevel-profile coordinates are percent of the extrusion depth: x moves the
// loop outward (times the side's width scale), y runs from the front cap (0)
// to the back cap (100).
#pragma once

#include <ostream>

#include "core/Vector2.h"
#include "core/qrArrayClass.h"
#include "geometry/InputProfile2.h"
#include "geometry/ObjDB.h"
#include "scene/CompCurveProperty.h"

// One sampled bevel path: points as fractions of the depth, the texture v
// of each (1 at the front end, 0 at the back) and the material slot of the
// band that starts at each.
struct BuildPath {
  qrArrayClass<Vector2> samples;
  qrArrayClass<double> vCoords;
  qrArrayClass<int> mtlIndexes;
};

// How sampling a path went.
enum class PathOutcome {
  kSampled,
  kNoGeometry,        // the profile gave no flattened geometry
  kNoElement,         // the flattening has no element for this path
  kTooFewPoints,      // fewer than two points
  kZeroLength,        // every point the same: no arc length to measure
  kOutrunsIntervals,  // the path goes on past its last material interval
};
void PrintTo(PathOutcome outcome, std::ostream* os);

struct PathSampling {
  double depth = 0;
  double widthScale = 1;
  bool meshingOn = false;
  double edgeMeshing = 5;  // model units between inserted samples
  bool flatStart = false;  // the profile's first curve starts heading in +x
  bool flatEnd = false;    // its last curve ends heading in -x
};

// Whether a bevel profile's first curve starts, and its last curve ends,
// flat (heading outward at the front, inward at the back).
void findFlatEnds(const InputProfile2& profile, bool* flatStart, bool* flatEnd);

// Samples one flattened path (closed when `closed`) with its material
// intervals (none: every band slot 0).
PathOutcome samplePath(const qrArrayClass<Vector2>& points, bool closed, const CompCurveProperty* intervals,
                       const PathSampling& sampling, BuildPath& path);

// u along a closed loop, from 0 at its first point, divided by the closed
// length; -1 (sums kept) when the loop has no length.
int findShellTexU(const qrArrayClass<Vector2>& loop, qrArrayClass<double>& u);

// Adds the bands between the ring at vertex `prev` and the ring at `cur`
// (n points each); the texture vertices of both rings are the last 2(n + 1)
// of the mesh. Always 0.
int linkRings(int n, int material, int prev, int cur, ObjDB& mesh);

struct SweepSettings {
  double depth = 0;
  double widthScale = 1;
  int method = 0;  // 0 blend towards one offset ring per path, 1 offset every ring
  bool perimeter = true;
  int mitreFan = 2;
  // Points of a ring moved off its loop that draw nearer than this to the
  // point before them are that point (0: none are): a band between them
  // would span nothing.
  double samePoint = 0;
};

// How many samples a path asks for with edge meshing on, before the cap on
// the samples of one segment: its points and the points its long segments
// are split at.
double edgeMeshingRequest(const qrArrayClass<Vector2>& points, const PathSampling& sampling);

// Points a meshing grid puts into the edges of a loop. Every ring of the
// sweep takes them at the same place along its own edge: the rings are
// offset from the loop as it is, so that meshing adds points to the bevel
// and never changes its shape.
struct EdgeInserts {
  qrArrayClass<int> edge;    // the loop point the edge starts at, ascending
  qrArrayClass<double> t;    // where along that edge, ascending within it
  qrArrayClass<Vector2> at;  // the point on the loop itself
};

// Sweeps one loop (nesting depth: 0 outer, odd a hole) along every path,
// with the points of a meshing grid put into its edges when given.
void sweepLoop(const qrArrayClass<Vector2>& loop, int nestingDepth, const qrArrayClass<BuildPath>& paths,
               const SweepSettings& settings, ObjDB& mesh, const EdgeInserts* inserts = nullptr);
