#pragma once

#include <cmath>

#include "core/Bounds2.h"
#include "core/Vector2.h"
#include "core/qrArrayClass.h"
#include "geometry/BoxPairs.h"
#include "geometry/GridHash.h"
#include "geometry/IntervalIterator.h"
#include "geometry/Line2.h"

class GeometryInterface;

// One link of a PolyShape2: the edge from its point to the point of its next
// link. vertexID -1 marks a deleted link, next -1 a link without an edge.
struct PointRecord {
  int vertexID = -1;
  int next = -1;
};

// A set of closed 2D outlines held as loops of links over a table of points:
// the face of an extruded object on its way to cap polygons. Coordinates are
// y-up; after orientation outer loops run counter-clockwise and holes
// clockwise. The prec list, points and seconds are open to callers.
//
// Every walk along `next` is bounded by the number of links, so a broken
// loop (a chain that runs into another cycle or off the list) ends a walk
// instead of hanging it.
class PolyShape2 {
 public:
  GridHash grid;                // point grid of polygon extraction
  qrArrayClass<int> gridLinks;  // the link behind every grid point
  qrArrayClass<PointRecord> prec;
  qrArrayClass<Vector2> points;
  qrArrayClass<Vector2> seconds;  // empty, or one caller's vector per point

  // Coincidence, collinearity and nudging tolerance of the engine.
  static constexpr double kTolerance = 0.001;
  // Points beyond this size (or not finite) make a loop unusable: the
  // arithmetic of the engine loses its tolerance there.
  static constexpr double kMaxCoordinate = 1e9;
  // Repeated passes ("until nothing changes") stop after this many.
  static constexpr int kMaxPasses = 64;

  PolyShape2();
  PolyShape2(const PolyShape2& other);
  PolyShape2& operator=(const PolyShape2& other);

  void reset();
  void addLoop(const qrArrayClass<Vector2>& loopPoints, const qrArrayClass<Vector2>& loopSeconds);

  // Loops and orientation.
  // 1 when the loop through link runs clockwise (y up: its signed area is
  // negative, a hole's way round), 0 when it runs counter-clockwise, has no
  // area, or the link is not live.
  int orientation(int link) const;
  void reverseLoop(int link);
  int whoPointsTo(int link) const;
  int loopContainsPoint(int link, int vertex) const;
  // The winding number of the closed loop through link about q (a point
  // off the loop).
  int loopWinding(int link, const Vector2& q) const;
  int orientHoles();
  int orientHoles(qrArrayClass<int>& starts, qrArrayClass<int>& depths);
  int compress();
  int debug(const char* name) const;
  static int areaCompare(const void* a, const void* b);

  // Union and cleaning.
  int weld(double tolerance, double second);
  int removeColinearPoints(double epsilon);
  int nudgeColinearPoints(double epsilon);
  int breakIntersections();
  int findPrecLevels(qrArrayClass<int>& levels);
  // The union of the loops (nonzero winding above 0). Answers 0; or -1 when
  // no settled arrangement of the loops was reached (reported through the
  // diagnostics sink), leaving the loops as they were given.
  int findUnionShape();
  // Tests only: how many splitting passes the union runs before it turns to
  // the grid, and on the grid (below 0: kMaxPasses), so that both ways out
  // can be shown on loops that settle anyway. Per thread.
  static void limitPassesForTests(int firstTry, int onGrid);

  // Spike removal.
  int spikeBuster(double angleDegrees, double pullBack);

  // Cutting and tiling.
  int crack(const Line2& line);
  int cut(const Line2& line);
  int tile(Vector2 step, Vector2 origin, int crackOnly);
  static int cutComparison(const void* a, const void* b);

  // Polygon extraction.
  int beginPolygonExtraction();
  int extractPolygon(qrArrayClass<int>& out, int maxSides);
  int joinLoops(int a, int b);
  int extractLoop(qrArrayClass<int>& out, int max);
  int extractLoop(int start, qrArrayClass<int>& out, int max);
  // The whole extraction protocol: convex polygons of at most maxSides
  // corners (as point indices) until the face is used up, cleaned of
  // out-and-back corners, repeated points and empty pieces.
  int extractConvexPieces(int maxSides, qrArrayClass<qrArrayClass<int>>& pieces);

  // Small shared queries.
  // (Unsigned comparisons test both bounds at once: every pass asks this of
  // every link.)
  bool isLive(int link) const {
    return isLiveIn(prec.data, static_cast<unsigned>(prec.count), static_cast<unsigned>(points.count), link);
  }
  // The same over lists whose sizes and buffers a walk read once into
  // locals: its writes through links would otherwise have them read again
  // at every link.
  static bool isLiveIn(const PointRecord* links, unsigned linkCount, unsigned pointCount, int link) {
    return static_cast<unsigned>(link) < linkCount && static_cast<unsigned>(links[link].vertexID) < pointCount;
  }
  // The next link when it is a live one, else -1.
  int liveNext(int link) const {
    const int n = prec.data[link].next;
    return isLive(n) ? n : -1;
  }
  const Vector2& pointOf(int link) const { return points.data[prec.data[link].vertexID]; }
  bool hasSeconds() const { return seconds.count > 0 && seconds.count == points.count; }
  // Appends a point (with its second vector when the shape keeps them).
  // (Both here, to be inlined: a tangle's pass adds hundreds at a time.)
  int addPoint(const Vector2& p, const Vector2& second) {
    const bool keepSeconds = hasSeconds();
    // With room in both lists (nearly every time) the point goes in here,
    // without a call per list.
    if (points.count < points.capacity && (!keepSeconds || seconds.count < seconds.capacity)) {
      const int v = points.count++;
      points.data[v] = p;
      if (keepSeconds) seconds.data[seconds.count++] = second;
      return v;
    }
    const int v = points.add(p);
    if (keepSeconds) seconds.add(second);
    return v;
  }
  int addLink(int vertex, int next) {
    PointRecord r;
    r.vertexID = vertex;
    r.next = next;
    return prec.add(r);
  }
  // A measure (0, 4] of the angle (0, 2·pi] turned clockwise from `back` to
  // `d`, for comparing turns: at a point where several edges meet, the
  // leaving edge with the smallest one keeps the filled side of the
  // arriving edge on its left.
  // (Here, to be inlined: the loop pieces ask it several times at every
  // crossing.)
  static double clockwiseTurn(const Vector2& back, const Vector2& d) {
    const double turn = diamondAngle(dot(d, back), cross(d, back));
    // No turn at all counts as a full one (as does 0 / 0 where d or back is
    // zero: not a number, and not above 0).
    return turn > 0 ? turn : 4;
  }
  // The "diamond angle" of (x, y): 0 to 4 for 0 to 2·pi counter-clockwise
  // from +x, monotone in the angle within and across quadrants, so that it
  // orders directions as atan2 would, without its cost. Not a number for
  // (0, 0).
  static double diamondAngle(double x, double y) {
    // Quadrant q (counter-clockwise from +x: y >= 0 and x >= 0 first) gives q
    // plus the share of |x| + |y| that the coordinate growing through it has.
    // The signs are as good as random, so the quadrant is worked out by
    // arithmetic rather than by branches the processor would mispredict; each
    // quadrant's sum is the very one a branch for it would take.
    const double ax = std::fabs(x), ay = std::fabs(y);
    const bool below = y < 0, left = x < 0;
    const int quadrant = 2 * below + (below != left);
    const double growing[2] = {ay, ax};
    return quadrant + growing[quadrant & 1] / (ax + ay);
  }
  // Deletes every link of a loop that holds a point no arithmetic can trust
  // (NaN, infinite or beyond kMaxCoordinate); answers how many loops went.
  int dropUnusableLoops();
  // Deletes the links from `link` on along its loop, until the loop closes
  // or breaks off.
  void deleteOnward(int link);

 private:
  // A point to be put into the edge of a link at parameter t.
  struct EdgeInsert {
    int link;
    int vertex;
    double t;  // (after the two ints, which then share eight bytes: 16 a record, not 24)
  };
  // In order by link, then by t, then by point.
  static void sortInserts(qrArrayClass<EdgeInsert>& inserts, int links);
  // Puts every insert into its edge, in ascending t (equal t: in list order).
  void spliceInserts(qrArrayClass<EdgeInsert>& inserts);
  // An edge's end points, and a pair of edges that came near each other, as
  // a pass of splitEdges sees them.
  struct EdgeEnds {
    int from, to;
  };
  struct EdgePair {
    int a, b;
  };
  // Each link's crossing points of a pass in order along it, with the edges
  // crossing it there.
  struct CrossingRuns;
  // close: the pass's near pairs when it kept them, else null (and the
  // pairs are met again). With them, runs comes back filled for
  // standClearAsCrossings.
  // pairOfCrossing: per new point, in the order they were made, the near
  // pair whose crossing it is (-1 where the pairs were not kept).
  bool crossingsStandClear(const qrArrayClass<EdgeInsert>& inserts, int pointsBefore, int linksBefore,
                           const BoxPairs& pairs, const qrArrayClass<EdgePair>* close,
                           const qrArrayClass<int>& pairOfCrossing, const qrArrayClass<EdgeEnds>& edges,
                           double tolerance, qrArrayClass<bool>& unsettled, CrossingRuns& runs) const;
  void collectCrossingRuns(const qrArrayClass<EdgeInsert>& inserts, int pointsBefore,
                           const qrArrayClass<EdgeEnds>& edges, double tolerance, CrossingRuns& runs) const;
  // The part of that check for the pairs that crossed, run by run.
  void checkRunsAgainstCrossingEdges(const CrossingRuns& runs, const qrArrayClass<EdgeEnds>& edges, double tolerance,
                                     qrArrayClass<bool>& unsettled, bool& clear) const;

  // Settles each unsettled point put into edges that maySettle marks (a
  // cluster's point, or an edge's end) and that lies clear as a crossing
  // point that stood clear does; true when every unsettled point put into
  // edges did.
  bool standClearAsCrossings(const qrArrayClass<EdgeInsert>& inserts, qrArrayClass<bool>& unsettled,
                             const qrArrayClass<bool>& maySettle, const qrArrayClass<EdgePair>& close,
                             const CrossingRuns& runs, const qrArrayClass<EdgeEnds>& edges,
                             const qrArrayClass<PairBox>& boxes, int linksBefore, double tolerance) const;

  // Cleaning and union internals.
  void edgeSpans(double grow, qrArrayClass<Interval>& spans) const;
  int mergeNearPoints(double tolerance);
  int dropZeroLengthEdges(bool report);
  // changed: per link, whether its edge changed since the last pass that
  // met its pairs (empty: every edge); a pass updates it.
  int splitEdges(double tolerance, qrArrayClass<bool>& changed);
  // Runs splitEdges until a pass finds nothing (true), or the passes pass
  // their bound. On the grid every point goes to the nearest point of the
  // tolerance's grid first and after every pass, and every pass looks at
  // every pair (a point moved by the grid may come near an edge anywhere).
  bool arrangeLoops(int passLimit, bool onGrid);
  void snapToGrid(int fromPoint);
  // Whether every loop has the winding of the loops 1 just on its left and 0
  // just on its right: the check of a union made on the grid.
  bool loopsBoundTheirInside() const;
  void shareRepeatedPoints();
  bool keepNestedLoops();
  // For an arrangement where no loop passes a point twice: every piece of a
  // loop between two crossings is kept or dropped whole, by the winding
  // just outside it. Answers false (changing nothing) where that does not
  // hold, rounding leaves it unclear, or it would cost more than
  // classifying every edge.
  bool keepLoopPieces();
  bool keepLoopPiecesOnce();
  // Deletes the closed loops of no area; answers how many went.
  int dropFlatLoops();
  int keepBoundaryEdges();
  void splitPinchedLoops();

  // Orientation internals.
  struct LoopInfo {
    int start;
    Bounds2 box;
  };
  int findLoops(qrArrayClass<LoopInfo>& loops) const;
  int orientLoops(qrArrayClass<int>* starts, qrArrayClass<int>* depths);

  // Extraction internals.
  void joinTouchingLoops();
  bool hasLiveLinkAt(int vertex) const;
  int linkAtPointFacing(int gridEntry, const Vector2& towards) const;
  int finishPolygon(qrArrayClass<int>& chain, int start, qrArrayClass<int>& out);

  // The pending continuation of extractLoop: kept per shape, so that a
  // read-out never continues in a shape other than the one it began in.
  int continuation = 0;
  int continuationLink = -1;
  // Links of the prec list when polygon extraction began, and the lowest
  // link that may still be live.
  int extractionStartCount = 0;
  int scanFrom = 0;
  // The point behind every grid entry, and for every point the links at it
  // (built for extraction, kept up to date by joins), so that a candidate
  // whose grid link is gone is still found through another link at it.
  qrArrayClass<int> gridVertices;
  qrArrayClass<int> linksAtPointHead;
  qrArrayClass<int> linksAtPointNext;
  void noteLinkAtPoint(int link);
};

// Orders PointRecords by vertexID (for sortIndex).
int precVertexCompare(const void* a, const void* b);

// Copies a mesh into target, replacing every concave polygon by convex pieces.
int convexifyElements(const GeometryInterface* source, GeometryInterface* target);
