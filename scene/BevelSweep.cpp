/*
 * Builds the side surface of a solid by sweeping profile paths round a face's loop. samplePath
 * turns a path into a BuildPath: points scaled by 0.01, each with a v coordinate and a material
 * slot. sweepLoop then makes one ring of vertices per sample, x moving the ring sideways and y
 * setting its depth, and linkRings joins each ring to the one before. Everything is appended to
 * one mesh, and linkRings finds its texture vertices by counting back from the end, so it must run
 * right after the second of its two rings is added.
 */
#include "scene/BevelSweep.h"

#include <cmath>

#include "core/Vector3.h"
#include "scene/OutlineOffset.h"

namespace {

// A closing point further than this (squared) from the first is appended.
constexpr double kClosingGap2 = 0.0001;
// Interval ends are passed only by more than this.
constexpr double kIntervalSlack = 0.001;
// Directions beyond this x count as flat.
constexpr double kFlat = 0.9;
// Corners closer than this on every axis are one corner of a band.
constexpr double kSameCorner = 1e-6;

Vector3 crossProduct(const Vector3& a, const Vector3& b) {
  return Vector3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

// A very short step keeps its own length, so it hardly weighs in the sum of directions that
// sweepLoop takes at a sample.
Vector2 unitIfLong(const Vector2& v) { return v.length() > 0.001 ? unit(v) : v; }

bool sameCorner(const Vector3& a, const Vector3& b) {
  return std::fabs(a.x - b.x) < kSameCorner && std::fabs(a.y - b.y) < kSameCorner && std::fabs(a.z - b.z) < kSameCorner;
}

// The points edge meshing puts into the segment from a to b: one per
// edge meshing length (in model units) that the segment is longer by.
double edgeMeshingSplits(const Vector2& a, const Vector2& b, const PathSampling& s) {
  const double dx = (b.x - a.x) * s.depth * s.widthScale * 0.01, dy = (b.y - a.y) * s.depth * 0.01;
  const double len = std::sqrt(dx * dx + dy * dy);
  // With a meshing length of 1, a segment 2.5 long gets 2 points, hence three pieces of about
  // 0.83. Callers check that edgeMeshing is above 0 before dividing by it.
  return len > s.edgeMeshing ? std::trunc(len / s.edgeMeshing) : 0;
}

// Splits every segment longer than the edge meshing length (in model units).
void meshEdges(qrArrayClass<Vector2>& points, const PathSampling& s) {
  if (!(s.edgeMeshing > 0)) return;
  qrArrayClass<Vector2> out;
  out.add(points.data[0]);
  for (int k = 1; k < points.count; ++k) {
    const Vector2 a = points.data[k - 1], b = points.data[k];
    const double wanted = edgeMeshingSplits(a, b, s);
    if (wanted > 0) {
      // Bounded so that a tiny meshing length cannot ask for unbounded memory.
      const int m = wanted > 4096 ? 4096 : static_cast<int>(wanted);
      for (int i = 1; i <= m; ++i) out.add(a + (b - a) * (static_cast<double>(i) / (m + 1)));
    }
    out.add(b);
  }
  points = out;
}

void addFlatEnds(qrArrayClass<Vector2>& p, const PathSampling& s) {
  if (!(s.flatStart || s.flatEnd) || p.count < 2) return;
  const int k = p.count;
  qrArrayClass<Vector2> out;
  out.add(p.data[0]);
  // The new point lies a tenth of the way to its neighbour in x but keeps the end's y: from (0, 5)
  // towards (10, 6) it is (1, 5). The end piece is then exactly level, and the normals of the end
  // ring point straight along z.
  if (s.flatStart) out.add(Vector2(0.9 * p.data[0].x + 0.1 * p.data[1].x, p.data[0].y));
  for (int i = 1; i < k - 1; ++i) out.add(p.data[i]);
  if (s.flatEnd) out.add(Vector2(0.9 * p.data[k - 1].x + (1 - 0.9) * p.data[k - 2].x, p.data[k - 1].y));
  out.add(p.data[k - 1]);
  p = out;
}

void addSample(BuildPath& path, const Vector2& p, double v, int slot) {
  // The three arrays grow together, since sweepLoop reads them all with one sample index.
  path.samples.add(p * 0.01);
  path.vCoords.add(v);
  path.mtlIndexes.add(slot);
}

}  // namespace

void PrintTo(PathOutcome outcome, std::ostream* os) {
  static const char* const names[] = {"sampled",        "no geometry", "no element",
                                      "too few points", "zero length", "outruns intervals"};
  *os << names[static_cast<int>(outcome)];
}

void findFlatEnds(const InputProfile2& profile, bool* flatStart, bool* flatEnd) {
  *flatStart = *flatEnd = false;
  if (profile.outlines.count == 0) return;
  const CompositeCurve2& first = profile.outlines.data[0];
  const CompositeCurve2& last = profile.outlines.data[profile.outlines.count - 1];
  // The direction is a chord over the first thousandth of the curve. A start counts as flat only
  // when heading towards +x and an end only when heading towards -x, within about 26 degrees.
  const Vector2 start = unit(first.evaluate(0.001, nullptr) - first.evaluate(0.0, nullptr));
  const Vector2 end = unit(last.evaluate(1.0, nullptr) - last.evaluate(0.999, nullptr));
  *flatStart = start.x > kFlat;
  *flatEnd = end.x < -kFlat;
}

PathOutcome samplePath(const qrArrayClass<Vector2>& points, bool closed, const CompCurveProperty* intervals,
                       const PathSampling& sampling, BuildPath& path) {
  // Emptied first, so that a failing return leaves no samples of an earlier call behind.
  path.samples.count = path.vCoords.count = path.mtlIndexes.count = 0;
  if (points.count < 2) return PathOutcome::kTooFewPoints;
  qrArrayClass<Vector2> p(points);
  if (closed && distance2(p.data[p.count - 1], p.data[0]) > kClosingGap2) p.add(p.data[0]);
  if (sampling.meshingOn) meshEdges(p, sampling);
  addFlatEnds(p, sampling);
  qrArrayClass<double> arc;
  arc.add(0.0);
  for (int k = 1; k < p.count; ++k) arc.add(arc.data[k - 1] + (p.data[k] - p.data[k - 1]).length());
  const double total = arc.data[arc.count - 1];
  if (!(total > 0)) return PathOutcome::kZeroLength;
  // From here arc holds shares of the whole length, 0 to 1, the measure the intervals use; v runs
  // the other way, from 1 down to 0.
  for (int k = 0; k < arc.count; ++k) arc.data[k] /= total;
  if (!intervals || intervals->intervals.count == 0) {
    for (int k = 0; k < p.count; ++k) addSample(path, p.data[k], 1 - arc.data[k], 0);
    return PathOutcome::kSampled;
  }
  const qrArrayClass<MaterialInterval>& list = intervals->intervals;
  int current = 0;
  for (int k = 0; k < p.count; ++k) {
    // Each interval boundary passed since the last point gets a sample of its own. With intervals
    // 0 to 0.4 and 0.4 to 1 on one straight segment, samples fall at 0, 0.4 and 1, the middle one
    // with v 0.6 and already the second material, because a band takes the material of the sample
    // it starts from. Intervals must be in ascending order: current never goes back.
    while (arc.data[k] > list.data[current].end + kIntervalSlack) {
      if (++current >= list.count) {
        path.samples.count = path.vCoords.count = path.mtlIndexes.count = 0;
        return PathOutcome::kOutrunsIntervals;
      }
      const MaterialInterval& next = list.data[current];
      const double span = arc.data[k] - arc.data[k - 1];
      const double t = span > 0 ? (next.start - arc.data[k - 1]) / span : 0;
      addSample(path, p.data[k - 1] + (p.data[k] - p.data[k - 1]) * t, 1 - next.start, next.mtlIdx);
    }
    addSample(path, p.data[k], 1 - arc.data[k], list.data[current].mtlIdx);
  }
  return PathOutcome::kSampled;
}

double edgeMeshingRequest(const qrArrayClass<Vector2>& points, const PathSampling& sampling) {
  // Counted as a double and without the 4096 cap of meshEdges, so a tiny meshing length gives a
  // huge total instead of overflowing an int.
  double total = points.count;
  if (!sampling.meshingOn || !(sampling.edgeMeshing > 0)) return total;
  for (int k = 1; k < points.count; ++k) total += edgeMeshingSplits(points.data[k - 1], points.data[k], sampling);
  return total;
}

int findShellTexU(const qrArrayClass<Vector2>& loop, qrArrayClass<double>& u) {
  const int n = loop.count;
  u.expandTo(n);
  if (n == 0) return -1;
  u.data[0] = 0;
  for (int j = 1; j < n; ++j) u.data[j] = u.data[j - 1] + (loop.data[j] - loop.data[j - 1]).length();
  // The closing edge counts too, so the last point stays below 1: a square gives 0, 0.25, 0.5 and
  // 0.75. sweepLoop adds the value at the seam itself.
  const double closed = u.data[n - 1] + (loop.data[0] - loop.data[n - 1]).length();
  if (!(closed > 0)) return -1;
  for (int j = 0; j < n; ++j) u.data[j] /= closed;
  return 0;
}

int linkRings(int n, int material, int prev, int cur, ObjDB& mesh) {
  // The first texture vertex of the previous ring. A ring has n vertices but n + 1 texture
  // vertices, so on the last edge the vertex index wraps to 0 while the texture index goes on to
  // the seam's.
  const int t = mesh.textureVertices.count - 2 * (n + 1);
  int v[4], tx[4];
  for (int j = 0; j < n; ++j) {
    const int corners[4][2] = {{cur + j, t + n + 1 + j},
                               {cur + (j + 1) % n, t + n + 1 + (j + 1) % (n + 1)},
                               {prev + (j + 1) % n, t + (j + 1) % (n + 1)},
                               {prev + j, t + j}};
    int count = 0;
    for (int c = 0; c < 4; ++c) {
      const Vector3& p = mesh.vertices.data[corners[c][0]];
      // Coinciding corners are dropped: a quad with one collapsed side becomes a triangle, and one
      // with fewer than three corners left is not added.
      if (count > 0 && sameCorner(p, mesh.vertices.data[v[count - 1]])) continue;
      if (c == 3 && sameCorner(p, mesh.vertices.data[v[0]])) continue;
      v[count] = corners[c][0];
      tx[count] = corners[c][1];
      ++count;
    }
    // v also serves as the normal indexes, as sweepLoop adds one normal with each vertex; the
    // mesh's vertex and normal arrays must therefore stay equal in length.
    if (count > 2) mesh.addElement(0, material, count, v, count, tx, count, v, -1);
  }
  return 0;
}

namespace {

// The loop with the grid's points put in, and for each of its points the
// edge of the loop it lies on and where along it.
struct SweptPoints {
  qrArrayClass<Vector2> points;
  qrArrayClass<int> edge;
  qrArrayClass<double> t;
};

void spreadInserts(const qrArrayClass<Vector2>& loop, const EdgeInserts* inserts, SweptPoints& out) {
  int next = 0;
  for (int j = 0; j < loop.count; ++j) {
    out.points.add(loop.data[j]);
    out.edge.add(j);
    out.t.add(0.0);
    // The inserts must be sorted by edge: one whose edge has already been passed would hold next
    // there, and the rest would be left out.
    for (; inserts && next < inserts->edge.count && inserts->edge.data[next] == j; ++next) {
      out.points.add(inserts->at.data[next]);
      out.edge.add(j);
      out.t.add(inserts->t.data[next]);
    }
  }
}

// A ring of the loop's own points carried to every swept point: a grid
// point at its place along its edge of the ring.
Vector2 ringPoint(const qrArrayClass<Vector2>& ring, const SweptPoints& swept, int k) {
  const int j = swept.edge.data[k];
  const double t = swept.t.data[k];
  if (t == 0) return ring.data[j];
  const Vector2& a = ring.data[j];
  return a + (ring.data[(j + 1) % ring.count] - a) * t;
}

// Ring points nearer than `within` to the point before them (the last to
// the first) take its place: the band between them would span nothing.
void joinNearPoints(qrArrayClass<Vector2>& ring, double within) {
  if (!(within > 0) || ring.count < 2) return;
  // Each point is compared with its predecessor after that one has moved, so a run does not creep:
  // with within 1, points at 0, 0.6 and 1.2 become 0, 0 and 1.2. The count stays the same, which
  // linkRings needs to pair the rings.
  for (int j = 1; j < ring.count; ++j)
    if (distance(ring.data[j], ring.data[j - 1]) < within) ring.data[j] = ring.data[j - 1];
  Vector2& last = ring.data[ring.count - 1];
  if (distance(last, ring.data[0]) < within) last = ring.data[0];
}

}  // namespace

void sweepLoop(const qrArrayClass<Vector2>& loop, int nestingDepth, const qrArrayClass<BuildPath>& paths,
               const SweepSettings& settings, ObjDB& mesh, const EdgeInserts* inserts) {
  if (loop.count < 1) return;
  SweptPoints swept;
  spreadInserts(loop, inserts, swept);
  const qrArrayClass<Vector2>& at = swept.points;
  const int n = at.count;
  const double depth = settings.depth, s = settings.widthScale;
  qrArrayClass<double> u;
  findShellTexU(at, u);
  if (nestingDepth % 2)
    for (int j = 0; j < n; ++j) u.data[j] = 1 - u.data[j];
  qrArrayClass<Vector2> nrm, fast, ring, placed;
  findFaceNormals(at, nrm);
  // The first point's u once round the loop: 1 where u rises from 0, and 0 where an odd nesting
  // depth has reversed it.
  const double seamU = settings.perimeter ? 1 : 0;
  for (int pi = 0; pi < paths.count; ++pi) {
    const BuildPath& path = paths.data[pi];
    const int k = path.samples.count;
    const Vector2* q = path.samples.data;
    double m = 0;
    if (settings.method == 0) {
      for (int i = 0; i < k; ++i) {
        const double o = depth * q[i].x * s;
        // m keeps its sign. One ring is offset by this farthest distance and the others are
        // blended from it: with m = -8, a sample at -2 takes a quarter of the fast ring and three
        // quarters of the loop.
        if (std::fabs(o) > std::fabs(m)) m = o;
      }
      offsetFace(loop, m, fast, settings.mitreFan);
    }
    const int base = mesh.vertices.count;
    for (int i = 0; i < k; ++i) {
      const Vector2 a = i > 0 ? unitIfLong(q[i] - q[i - 1]) : Vector2();
      const Vector2 b = i + 1 < k ? unitIfLong(q[i + 1] - q[i]) : Vector2();
      // The sum of the two unit directions halves the angle at a sample; the path's first and last
      // samples have only one of them.
      const Vector2 tangent = unit(a + b);
      const double z = depth * 0.5 - depth * q[i].y, o = depth * q[i].x * s;
      const double f = m != 0 ? o / m : 0;
      if (settings.method == 1) offsetFace(loop, o, ring, settings.mitreFan);
      placed.expandTo(n);
      for (int j = 0; j < n; ++j)
        placed.data[j] =
            settings.method == 1 ? ringPoint(ring, swept, j) : ringPoint(fast, swept, j) * f + at.data[j] * (1 - f);
      if (o != 0) joinNearPoints(placed, settings.samePoint);
      for (int j = 0; j < n; ++j) {
        const Vector3 along(-nrm.data[j].y, nrm.data[j].x, 0);
        // Runs backwards along the path, with the width scale on its sideways part so that the
        // normal suits the stretched surface. For a straight side, tangent (0, 1), the cross
        // product gives the loop's own normal.
        const Vector3 across(-tangent.x * s * nrm.data[j].x, -tangent.x * s * nrm.data[j].y, tangent.y);
        const Vector2& p = placed.data[j];
        mesh.addVertex(Vector3(p.x, p.y, z));
        mesh.addTextureVertex(Vector3(u.data[j], path.vCoords.data[i], 0));
        mesh.addNormal(unit(crossProduct(along, across)));
      }
      mesh.addTextureVertex(Vector3(seamU, path.vCoords.data[i], 0));
      if (i == 0) continue;
      const int prev = mesh.vertices.count - 2 * n;
      int cur = mesh.vertices.count - n;
      if (i == k - 1 && k > 2) {
        const Vector3* v = mesh.vertices.data;
        const Vector3 d = v[base] - v[cur];
        // When the path closes on itself and its two ends meet within about 41 degrees, the last
        // band is tied to the first ring, sharing its normals so that no crease shows. Otherwise
        // the last ring keeps its own. The texture vertices are still the last ring's, so v does
        // not jump back.
        if (dot(d, d) < 0.001 && dot(unit(v[base + n] - v[base]), unit(v[cur] - v[cur - n])) > 0.75) cur = base;
      }
      linkRings(n, path.mtlIndexes.data[i - 1], prev, cur, mesh);
    }
  }
}
