#include "geometry/PolyShape2.h"

#include <cmath>
#include <cstdio>

#include "geometry/ScratchArray.h"

namespace {

constexpr int kArrayStep = 20;  // first growth step of the prec list, points and seconds

}  // namespace

PolyShape2::PolyShape2() {
  gridLinks.step = 10;
  prec.step = kArrayStep;
  points.step = kArrayStep;
  seconds.step = kArrayStep;
}

PolyShape2::PolyShape2(const PolyShape2& other) : PolyShape2() { *this = other; }

PolyShape2& PolyShape2::operator=(const PolyShape2& other) {
  if (this == &other) return *this;
  grid = other.grid;
  gridLinks = other.gridLinks;
  prec = other.prec;
  points = other.points;
  seconds = other.seconds;
  continuation = other.continuation;
  continuationLink = other.continuationLink;
  extractionStartCount = other.extractionStartCount;
  scanFrom = other.scanFrom;
  gridVertices = other.gridVertices;
  linksAtPointHead = other.linksAtPointHead;
  linksAtPointNext = other.linksAtPointNext;
  return *this;
}

void PolyShape2::reset() {
  prec.count = 0;
  points.count = 0;
  seconds.count = 0;
  continuation = 0;
  continuationLink = -1;
  scanFrom = 0;
}

void PolyShape2::addLoop(const qrArrayClass<Vector2>& loopPoints, const qrArrayClass<Vector2>& loopSeconds) {
  const int n = loopPoints.count;
  if (n <= 0) return;
  // Seconds stay one per point: a caller's short list is padded with zeros.
  const bool padSeconds = seconds.count == points.count;
  const int first = prec.count;
  for (int k = 0; k < n; ++k) {
    const int v = points.add(loopPoints.data[k]);
    if (padSeconds) seconds.add(k < loopSeconds.count ? loopSeconds.data[k] : Vector2());
    addLink(v, k + 1 < n ? first + k + 1 : first);
  }
}

void PolyShape2::deleteOnward(int link) {
  for (int cur = link, steps = 0; cur >= 0 && steps <= prec.count; ++steps) {
    const int nxt = prec.data[cur].next;
    prec.data[cur].vertexID = -1;
    prec.data[cur].next = -1;
    cur = isLive(nxt) ? nxt : -1;
  }
}

int PolyShape2::dropUnusableLoops() {
  auto usable = [](const Vector2& p) { return std::fabs(p.x) <= kMaxCoordinate && std::fabs(p.y) <= kMaxCoordinate; };
  int dropped = 0;
  // Nearly always every point is usable: the points alone say so.
  bool allUsable = true;
  for (int v = 0; v < points.count; ++v) allUsable &= usable(points.data[v]);
  for (int i = 0; i < prec.count && !allUsable; ++i) {
    if (!isLive(i) || usable(pointOf(i))) continue;
    // Delete the whole cycle through the bad point, both ways round.
    deleteOnward(i);
    for (int p = whoPointsTo(i); p >= 0; p = whoPointsTo(p)) {
      prec.data[p].vertexID = -1;
      prec.data[p].next = -1;
    }
    ++dropped;
  }
  // Links left pointing at deleted links lose their edge. (The lists' sizes
  // and buffers read once: the writes would otherwise have them read again
  // at every link.)
  PointRecord* const links = prec.data;
  const unsigned linkCount = static_cast<unsigned>(prec.count), pointCount = static_cast<unsigned>(points.count);
  for (unsigned i = 0; i < linkCount; ++i) {
    const unsigned n = static_cast<unsigned>(links[i].next);
    if (n < linkCount ? static_cast<unsigned>(links[n].vertexID) >= pointCount : links[i].next >= 0) links[i].next = -1;
  }
  return dropped;
}

int PolyShape2::compress() {
  // (The lists' sizes and buffers are read once into locals: the walks'
  // writes would otherwise have them read again at every link.)
  const int n = prec.count;
  const PointRecord* const links = prec.data;
  const int pointCount = points.count;
  ScratchArray<int> newIndex;
  newIndex.expandTo(n);
  int* const index = newIndex.data;
  int kept = 0;
  for (int i = 0; i < n; ++i) {
    const PointRecord& r = links[i];
    index[i] = (r.vertexID >= 0 && r.vertexID < pointCount && r.next >= 0) ? kept++ : -1;
  }
  const bool keepSeconds = hasSeconds();
  // Every kept link gets its own copy of its point, in link order.
  qrArrayClass<Vector2> newPoints, newSeconds;
  // Fresh steps: an array's step doubles as it grows, and a large one
  // inherited here would size the new arrays far beyond what they hold.
  newPoints.step = newSeconds.step = kArrayStep;
  newPoints.expandTo(kept);
  if (keepSeconds) newSeconds.expandTo(kept);
  ScratchArray<int> copyOf;  // old point -> its latest copy
  copyOf.expandTo(pointCount);
  int* const copy = copyOf.data;
  for (int v = 0; v < pointCount; ++v) copy[v] = -1;
  const Vector2* const oldPoints = points.data;
  const Vector2* const oldSeconds = seconds.data;
  Vector2* const toPoints = newPoints.data;
  Vector2* const toSeconds = newSeconds.data;
  for (int i = 0; i < n; ++i) {
    const int k = index[i];
    if (k < 0) continue;
    const int v = links[i].vertexID;
    toPoints[k] = oldPoints[v];
    if (keepSeconds) toSeconds[k] = oldSeconds[v];
    copy[v] = k;
  }
  qrArrayClass<PointRecord> newPrec;
  newPrec.step = kArrayStep;
  newPrec.expandTo(kept);
  PointRecord* const toLinks = newPrec.data;
  for (int i = 0; i < n; ++i) {
    const int k = index[i];
    if (k < 0) continue;
    const PointRecord& r = links[i];
    toLinks[k].vertexID = copy[r.vertexID];
    toLinks[k].next = r.next < n ? index[r.next] : -1;
  }
  prec.swap(newPrec);
  points.swap(newPoints);
  seconds.swap(newSeconds);
  return 0;
}

int PolyShape2::debug(const char* name) const {
  // Diagnostics only: a plain text file of the points and live edges.
  const char* path = (name && name[0]) ? name : "objName";
  std::remove(path);
  std::FILE* f = std::fopen(path, "w");
  if (!f) return -1;
  for (int v = 0; v < points.count; ++v) std::fprintf(f, "v %lf %lf 0.0\n", points.data[v].x, points.data[v].y);
  for (int i = 0; i < prec.count; ++i) {
    const int nxt = isLive(i) ? liveNext(i) : -1;
    if (nxt >= 0) std::fprintf(f, "l %d %d\n", prec.data[i].vertexID + 1, prec.data[nxt].vertexID + 1);
  }
  return std::fclose(f) == 0 ? 0 : -1;
}
