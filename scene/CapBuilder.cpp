#include "scene/CapBuilder.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "core/Bounds2.h"

namespace {

// The tiling lays no more lines than this across a shape.
constexpr double kMaxGridLines = 100000;

struct Crossing {
  double t;
  Vector2 at;
};

double along(const Vector2& p, int axis) { return axis == 0 ? p.x : p.y; }

// The crossings of one edge with the grid lines of one axis, in order along
// the edge.
void edgeCrossings(const Vector2& a, const Vector2& b, int axis, double step, qrArrayClass<Crossing>& out) {
  out.count = 0;
  const double ca = along(a, axis), cb = along(b, axis);
  if (ca == cb) return;
  const double lo = std::min(ca, cb), hi = std::max(ca, cb);
  for (double k = std::ceil(lo / step); k * step <= hi; ++k) {
    const double line = k * step;
    const double t = (line - ca) / (cb - ca);
    if (!(t > 0 && t < 1)) continue;
    Vector2 p = a + (b - a) * t;
    (axis == 0 ? p.x : p.y) = line;
    if ((p - a).length() <= PolyShape2::kTolerance || (p - b).length() <= PolyShape2::kTolerance) continue;
    out.add(Crossing{t, p});
  }
  if (cb < ca) std::reverse(out.data, out.data + out.count);
}

}  // namespace

namespace {

// The first cell index and the cell count of one axis; an axis whose cells
// would not be countable in an int (or are more than the grid lines a build
// takes) is left uncut.
void gridAxis(double& step, double lo, double hi, int& first, int& count) {
  if (!(step > 0)) return;
  const double a = std::floor(lo / step - 0.5), b = std::floor(hi / step + 0.5);
  if (!(std::fabs(a) < 1e9 && std::fabs(b) < 1e9 && b - a < kMaxGridLines)) {
    step = 0;
    return;
  }
  first = static_cast<int>(std::trunc(lo / step - 0.5));
  count = static_cast<int>(std::trunc(hi / step + 0.5)) - first + 1;
}

}  // namespace

CapGrid::CapGrid(const Vector2& tileSize, double minx, double miny, double maxx, double maxy)
    : cx(tileSize.x), cy(tileSize.y) {
  gridAxis(cx, minx, maxx, i0, nx);
  gridAxis(cy, miny, maxy, j0, ny);
}

int CapGrid::cell(float x, float y) const {
  const int i = cx > 0 ? static_cast<int>((x - i0 * cx) / cx) : 0;
  const int j = cy > 0 ? static_cast<int>((y - j0 * cy) / cy) : 0;
  return i + 1 + j * nx;
}

int crackAtGrid(PolyShape2& shape, const Vector2& tileSize) {
  Bounds2 box;
  for (int i = 0; i < shape.prec.count; ++i)
    if (shape.isLive(i)) box.expand(shape.pointOf(i));
  if (box.isNull()) return 0;
  for (int axis = 0; axis < 2; ++axis) {
    const double step = axis == 0 ? tileSize.x : tileSize.y;
    const double lo = axis == 0 ? box.minX : box.minY, hi = axis == 0 ? box.maxX : box.maxY;
    if (step > 0 && !((hi - lo) / step < kMaxGridLines)) return -1;
  }
  const bool keepSeconds = shape.hasSeconds();
  qrArrayClass<Crossing> crossings;
  for (int axis = 0; axis < 2; ++axis) {
    const double step = axis == 0 ? tileSize.x : tileSize.y;
    if (!(step > 0)) continue;
    // Links added here hold pieces of edges already cracked on this axis.
    const int existing = shape.prec.count;
    for (int i = 0; i < existing; ++i) {
      const int n = shape.isLive(i) ? shape.liveNext(i) : -1;
      if (n < 0) continue;
      const int va = shape.prec.data[i].vertexID, vb = shape.prec.data[n].vertexID;
      edgeCrossings(shape.points.data[va], shape.points.data[vb], axis, step, crossings);
      int from = i;
      for (int k = 0; k < crossings.count; ++k) {
        const double t = crossings.data[k].t;
        Vector2 second;
        if (keepSeconds) second = shape.seconds.data[va] * (1 - t) + shape.seconds.data[vb] * t;
        const int v = shape.addPoint(crossings.data[k].at, second);
        const int made = shape.addLink(v, n);  // may move the prec list: link it after
        shape.prec.data[from].next = made;
        from = made;
      }
    }
  }
  return 0;
}

namespace {

// What the pieces of every part of a cap share: the texture box, the grid
// and the settings.
struct CapLayout {
  double minx, miny, w, h;
  CapGrid grid;
  double depth;
  const CapSettings& settings;
};

// Cuts one shape into convex pieces and adds them, with a vertex for every
// point of the shape, to the mesh.
void placePieces(PolyShape2& shape, const CapLayout& layout, ObjDB& mesh) {
  const CapSettings& settings = layout.settings;
  const bool front = settings.parts & 1, back = settings.parts & 2;
  const double depth = layout.depth;
  // Extraction first: should it add a point, every point still gets its vertex.
  qrArrayClass<qrArrayClass<int>> pieces;
  shape.extractConvexPieces(kMaxCapPolygon, pieces);
  const int frontBase = mesh.vertices.count;
  for (int k = 0; k < shape.points.count; ++k) {
    const Vector2& p = shape.points.data[k];
    mesh.addVertex(Vector3(p.x, p.y, depth * 0.5));
    mesh.addNormal(Vector3(0, 0, 1));
    mesh.addTextureVertex(Vector3(layout.w > 0 ? (p.x - layout.minx) / layout.w : 0,
                                  layout.h > 0 ? (p.y - layout.miny) / layout.h : 0, 0));
  }
  const int backBase = mesh.vertices.count;
  if (depth > 0) {
    for (int k = frontBase; k < backBase; ++k) {
      const Vector3 p = mesh.vertices.data[k], t = mesh.textureVertices.data[k];
      mesh.addVertex(Vector3(p.x, p.y, -depth * 0.5));
      mesh.addNormal(Vector3(0, 0, -1));
      mesh.addTextureVertex(Vector3(1 - t.x, t.y, 0));
    }
  }
  const CapGrid& grid = layout.grid;
  qrArrayClass<int> ids;
  for (int k = 0; k < pieces.count; ++k) {
    const qrArrayClass<int>& piece = pieces.data[k];
    const int n = piece.count;
    int group = 1;
    if (settings.meshingOn) {
      float sx = 0, sy = 0;
      for (int i = 0; i < n; ++i) {
        sx += static_cast<float>(shape.points.data[piece.data[i]].x);
        sy += static_cast<float>(shape.points.data[piece.data[i]].y);
      }
      const float r = 1.0f / n;
      group = grid.cell(sx * r, sy * r);
    }
    ids.expandTo(n);
    if (front) {
      for (int i = 0; i < n; ++i) ids.data[i] = piece.data[i] + frontBase;
      mesh.addElement(0, settings.frontMtlidx, n, ids.data, n, ids.data, n, ids.data, group);
    }
    if (back && depth > 0) {
      for (int i = 0; i < n; ++i) ids.data[i] = piece.data[n - 1 - i] + backBase;
      mesh.addElement(0, settings.backMtlidx, n, ids.data, n, ids.data, n, ids.data, group + grid.nx * grid.ny);
    }
  }
}

// The loops of a tiled outline, each cell's loops (its pieces of outer
// loops and the holes inside it) in a shape of their own. The cells touch
// along their whole sides, which the polygon extraction cannot take apart
// as one shape; each cell alone it can.
void splitIntoCells(const PolyShape2& tiled, const Vector2& tileSize, std::vector<PolyShape2>& cells) {
  std::map<std::pair<long long, long long>, size_t> cellOf;
  std::vector<char> seen(tiled.prec.count, 0);
  qrArrayClass<Vector2> points, seconds;
  const bool keepSeconds = tiled.hasSeconds();
  for (int start = 0; start < tiled.prec.count; ++start) {
    if (seen[start] || !tiled.isLive(start)) continue;
    points.count = seconds.count = 0;
    Bounds2 box;
    int link = start;
    // Bounded by the link count: a broken chain ends the walk.
    for (int steps = 0; steps < tiled.prec.count && link >= 0 && !seen[link]; ++steps) {
      seen[link] = 1;
      const Vector2& p = tiled.pointOf(link);
      points.add(p);
      seconds.add(keepSeconds ? tiled.seconds.data[tiled.prec.data[link].vertexID] : Vector2());
      box.expand(p);
      link = tiled.liveNext(link);
    }
    if (link != start || points.count < 3) continue;
    const double cx = (box.minX + box.maxX) / 2, cy = (box.minY + box.maxY) / 2;
    const std::pair<long long, long long> key(tileSize.x > 0 ? std::llround(std::floor(cx / tileSize.x)) : 0,
                                              tileSize.y > 0 ? std::llround(std::floor(cy / tileSize.y)) : 0);
    auto [it, added] = cellOf.emplace(key, cells.size());
    if (added) cells.emplace_back();
    cells[it->second].addLoop(points, seconds);
  }
}

}  // namespace

int placeFaces(const PolyShape2& outline, double depth, const CapSettings& settings, ObjDB& mesh) {
  const bool front = settings.parts & 1, back = settings.parts & 2;
  if (!front && !back) return 0;
  double minx = 1e300, miny = 1e300, maxx = -1e300, maxy = -1e300;
  for (int k = 0; k < outline.points.count; ++k) {
    const Vector2& p = outline.points.data[k];
    minx = std::min(minx, p.x), maxx = std::max(maxx, p.x);
    miny = std::min(miny, p.y), maxy = std::max(maxy, p.y);
  }
  const CapLayout layout{minx,  miny,    maxx - minx, maxy - miny, CapGrid(settings.tileSize, minx, miny, maxx, maxy),
                         depth, settings};
  if (!settings.meshingOn) {
    PolyShape2 shape(outline);
    placePieces(shape, layout, mesh);
    return 0;
  }
  std::vector<PolyShape2> cells;
  splitIntoCells(outline, settings.tileSize, cells);
  for (PolyShape2& cell : cells) {
    cell.orientHoles();
    placePieces(cell, layout, mesh);
  }
  return 0;
}
