#include "scene/FaceOutline.h"

#include <cmath>

#include "core/Diagnostics.h"
#include "scene/OutlineOffset.h"

namespace {

// Points closer than this (squared) are one point of an offset loop.
constexpr double kSamePoint2 = 0.0001;
constexpr double kDegreesToRadians = 0.01745329278;

// Rotates both lists so that they begin at the lowest point (lowest y, then
// lowest x, the first of exact ties).
void startAtLowestPoint(qrArrayClass<Vector2>& points, qrArrayClass<Vector2>& normals) {
  int low = 0;
  for (int k = 1; k < points.count; ++k) {
    const Vector2 &p = points.data[k], &q = points.data[low];
    if (p.y < q.y || (p.y == q.y && p.x < q.x)) low = k;
  }
  if (low == 0) return;
  qrArrayClass<Vector2> p2, n2;
  for (int k = 0; k < points.count; ++k) {
    p2.add(points.data[(low + k) % points.count]);
    n2.add(normals.data[(low + k) % points.count]);
  }
  points = p2;
  normals = n2;
}

// Drops points that repeat the last kept one, and a last point on the first.
void dropRepeats(const qrArrayClass<Vector2>& in, qrArrayClass<Vector2>& out) {
  out.count = 0;
  for (int k = 0; k < in.count; ++k)
    if (out.count == 0 || distance2(in.data[k], out.data[out.count - 1]) > kSamePoint2) out.add(in.data[k]);
  if (out.count > 1 && distance2(out.data[out.count - 1], out.data[0]) < kSamePoint2) --out.count;
}

// Every corner turning by more than the angle holds its point twice.
void doubleSharpCorners(PolyShape2& shape, double angle) {
  const double limit = angle > 0 ? std::cos(angle * kDegreesToRadians) : 1.0;
  const int links = shape.prec.count;
  for (int l = 0; l < links; ++l) {
    if (!shape.isLive(l)) continue;
    const int b = shape.liveNext(l);
    if (b < 0) continue;
    const int d = shape.liveNext(b);
    if (d < 0) continue;
    const Vector2 &pa = shape.pointOf(l), &pb = shape.pointOf(b), &pd = shape.pointOf(d);
    if ((pb - pa).length() < kSamePoint2 || (pd - pb).length() < kSamePoint2) continue;
    if (!(dot(unit(pd - pb), unit(pb - pa)) < limit)) continue;
    const int twin = shape.addLink(shape.prec.data[b].vertexID, b);
    shape.prec.data[l].next = twin;
  }
}

}  // namespace

void takeLoops(PolyShape2& outline, qrArrayClass<OutlineLoop>& loops) {
  loops.count = 0;
  qrArrayClass<int> starts, depths, ids;
  outline.orientHoles(starts, depths);
  for (int k = 0; k < starts.count; ++k) {
    // A loop is never longer than the link list, so nothing is cut short.
    outline.extractLoop(starts.data[k], ids, outline.prec.count);
    if (ids.count == 0) break;
    OutlineLoop loop;
    for (int i = 0; i < ids.count; ++i) loop.points.add(outline.points.data[ids.data[i]]);
    loop.depth = depths.data[k];
    loops.add(loop);
  }
}

int offsetFrontFace(PolyShape2& outline, double offset, double angle, int mitreFan) {
  qrArrayClass<OutlineLoop> loops;
  takeLoops(outline, loops);
  PolyShape2 result;
  qrArrayClass<Vector2> moved, kept, normals;
  for (int k = 0; k < loops.count; ++k) {
    offsetFace_EdgeOffsetVersion(loops.data[k].points, offset, moved, mitreFan);
    dropRepeats(moved, kept);
    if (kept.count <= 2) continue;
    findFaceNormals(kept, normals);
    result.addLoop(kept, normals);
  }
  // A union that could not be settled leaves the outline as it was; the
  // caller fails the build rather than cap a wrong shape.
  if (result.findUnionShape() != 0) return -1;
  doubleSharpCorners(result, angle);
  outline.prec = result.prec;
  outline.points = result.points;
  outline.seconds = result.seconds;
  return 0;
}

FaceOutcome prepareFaceOutline(const Shape2DB& flat, const FaceSettings& settings, PolyShape2& outline) {
  qrArrayClass<Vector2> points, normals;
  for (int e = 0; e < flat.elements.count; ++e) {
    const Shape2Element& el = flat.elements.data[e];
    if (el.vertices.count < 3) continue;
    if (el.normals.count != el.vertices.count) {
      Diagnostics::report("missing normals on profile.");
      continue;
    }
    points.count = normals.count = 0;
    for (int k = 0; k < el.vertices.count; ++k) {
      const int vi = el.vertices.data[k], ni = el.normals.data[k];
      if (vi < 0 || vi >= flat.vertices.count || ni < 0 || ni >= flat.normals.count) break;
      points.add(flat.vertices.data[vi]);
      normals.add(unit(flat.normals.data[ni]) * -1.0);
    }
    if (points.count != el.vertices.count) continue;
    startAtLowestPoint(points, normals);
    outline.addLoop(points, normals);
  }
  if (outline.prec.count == 0) return FaceOutcome::kNoLoop;
  outline.orientHoles();
  const double offset =
      std::fabs(settings.frontFaceOffset) <= kMinimumFrontOffset ? kMinimumFrontOffset : settings.frontFaceOffset;
  if (offsetFrontFace(outline, offset, settings.hardShadingAngle, settings.mitreFan) != 0)
    return FaceOutcome::kUnionFailed;
  if (settings.spikeAngle != 0) outline.spikeBuster(settings.spikeAngle, settings.pullBackDistance);
  return FaceOutcome::kLoops;
}
