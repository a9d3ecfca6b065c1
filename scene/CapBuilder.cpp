#include "scene/CapBuilder.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "core/Bounds2.h"
#include "geometry/PolyShape2.h"

namespace {

// The tiling lays no more lines than this across a shape.
constexpr double kMaxGridLines = 100000;
// Crossings of both axes this near along an edge (as a share of its length)
// are one, at the grid corner the edge passes through.
constexpr double kCornerPass = 1e-9;

double along(const Vector2& p, int axis) { return axis == 0 ? p.x : p.y; }
double& along(Vector2& p, int axis) { return axis == 0 ? p.x : p.y; }

// True when the grid of the tile size lays no more lines across the box than
// the tiling takes (an axis whose size is not above 0 lays none).
bool gridFits(const Bounds2& box, const Vector2& tileSize) {
  for (int axis = 0; axis < 2; ++axis) {
    const double step = axis == 0 ? tileSize.x : tileSize.y;
    const double lo = axis == 0 ? box.minX : box.minY, hi = axis == 0 ? box.maxX : box.maxY;
    if (step > 0 && !((hi - lo) / step < kMaxGridLines)) return false;
  }
  return true;
}

Bounds2 liveBox(const PolyShape2& shape) {
  Bounds2 box;
  for (int i = 0; i < shape.prec.count; ++i)
    if (shape.isLive(i)) box.expand(shape.pointOf(i));
  return box;
}

}  // namespace

void gridCrossings(const Vector2& a, const Vector2& b, const Vector2& tileSize, qrArrayClass<GridCrossing>& out,
                   double clear) {
  out.count = 0;
  for (int axis = 0; axis < 2; ++axis) {
    const double step = axis == 0 ? tileSize.x : tileSize.y;
    const double ca = along(a, axis), cb = along(b, axis);
    if (!(step > 0) || ca == cb) continue;
    const double lo = std::min(ca, cb), hi = std::max(ca, cb);
    for (double k = std::ceil(lo / step); k * step <= hi; ++k) {
      const double line = k * step;
      const double t = (line - ca) / (cb - ca);
      if (!(t > 0 && t < 1)) continue;
      Vector2 p = a + (b - a) * t;
      along(p, axis) = line;
      if ((p - a).length() <= clear || (p - b).length() <= clear) continue;
      out.add(GridCrossing{t, p, axis});
    }
  }
  std::stable_sort(out.data, out.data + out.count,
                   [](const GridCrossing& p, const GridCrossing& q) { return p.t < q.t; });
  // An edge through a grid corner crosses both lines there: one point, on
  // both. Only an edge through the corner itself: two edges that pass near
  // it keep points of their own, so that no two edges share a point.
  int kept = 0;
  for (int k = 0; k < out.count; ++k) {
    const GridCrossing& c = out.data[k];
    if (kept > 0) {
      GridCrossing& last = out.data[kept - 1];
      if (last.axis != c.axis && last.axis != kBothAxes && c.t - last.t <= kCornerPass) {
        along(last.at, c.axis) = along(c.at, c.axis);
        last.axis = kBothAxes;
        continue;
      }
    }
    out.data[kept++] = c;
  }
  out.count = kept;
}

int clearOfGrid(PolyShape2& shape, const Vector2& tileSize) {
  const Bounds2 box = liveBox(shape);
  if (box.isNull()) return 0;
  if (!gridFits(box, tileSize)) return -1;
  for (int v = 0; v < shape.points.count; ++v) {
    Vector2& p = shape.points.data[v];
    for (int axis = 0; axis < 2; ++axis) {
      const double step = axis == 0 ? tileSize.x : tileSize.y;
      if (!(step > 0)) continue;
      double& c = along(p, axis);
      const double line = std::round(c / step) * step;
      if (std::fabs(c - line) < kGridClearance) c = c >= line ? line + kGridClearance : line - kGridClearance;
    }
  }
  return 0;
}

int crackAtGrid(PolyShape2& shape, const Vector2& tileSize, double clear) {
  const Bounds2 box = liveBox(shape);
  if (box.isNull()) return 0;
  if (!gridFits(box, tileSize)) return -1;
  const bool keepSeconds = shape.hasSeconds();
  qrArrayClass<GridCrossing> crossings;
  const int existing = shape.prec.count;
  for (int i = 0; i < existing; ++i) {
    const int n = shape.isLive(i) ? shape.liveNext(i) : -1;
    if (n < 0) continue;
    const int va = shape.prec.data[i].vertexID, vb = shape.prec.data[n].vertexID;
    gridCrossings(shape.points.data[va], shape.points.data[vb], tileSize, crossings, clear);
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
  return 0;
}

int tileCaps(PolyShape2& shape, const Vector2& tileSize) {
  // Cut along one axis, then put the points where the other axis's lines
  // cross those cuts before cutting along it: every crossing the second cut
  // meets is then a point of its own, and no cut is moved onto a corner.
  // A cut may end a hair from a line of the other axis (where the border it
  // starts from passes near a grid corner): its point there goes in too.
  if (crackAtGrid(shape, tileSize) != 0) return -1;
  if (shape.tile(Vector2(tileSize.x, 0), Vector2(0, 0), 0) != 0) return -1;
  if (crackAtGrid(shape, Vector2(0, tileSize.y), 0) != 0) return -1;
  return shape.tile(Vector2(0, tileSize.y), Vector2(0, 0), 0);
}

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

namespace {

// What the pieces of every part of a cap share: the texture box, the grid
// and the settings.
struct CapLayout {
  double minx, miny, w, h;
  CapGrid grid;
  double depth;
  const CapSettings& settings;
};

// A piece thinner than this share of the face's size spans no area worth
// a polygon: rounding made it (a corner a hair off a straight run).
constexpr double kSliverShare = 1e-5;
// A corner this near an edge (as a share of the size) lies on it.
constexpr double kOnEdgeShare = 1e-9;

// Drops the pieces that span no area and puts into every piece's edges the
// corners that lie on them. The extraction may close a piece along a
// straight run of the face's border, or along another piece, past a corner
// that lies on the way (the piece would then not share that corner with its
// neighbour or with the bevel's ring), and it fills a corner a hair off a
// straight run with a sliver of no area: without the sliver, its corners go
// into the edge across it. An edge that another piece runs back along is
// already shared and takes no corner (the sliver's tip may lie within its
// reach, but putting it into one side only would open the seam), and no
// piece takes its own corner twice. Each piece's group goes with it.
void tidyPieces(const qrArrayClass<Vector2>& points, qrArrayClass<qrArrayClass<int>>& pieces,
                qrArrayClass<int>& groups) {
  Bounds2 box;
  for (int k = 0; k < pieces.count; ++k)
    for (int i = 0; i < pieces.data[k].count; ++i) box.expand(points.data[pieces.data[k].data[i]]);
  if (box.isNull()) return;
  const double size = std::max(box.maxX - box.minX, box.maxY - box.minY);
  const double sliver = kSliverShare * size, exact = kOnEdgeShare * size;
  // Every corner with how near an edge it must lie to go into it.
  std::vector<std::pair<int, double>> corners;
  int kept = 0;
  for (int k = 0; k < pieces.count; ++k) {
    const qrArrayClass<int>& piece = pieces.data[k];
    double twiceArea = 0, longest = 0;
    for (int i = 0; i < piece.count; ++i) {
      const Vector2 &a = points.data[piece.data[i]], &b = points.data[piece.data[(i + 1) % piece.count]];
      twiceArea += cross(a, b);
      longest = std::max(longest, distance(a, b));
    }
    const bool thin = !(std::fabs(twiceArea) > sliver * longest);
    for (int i = 0; i < piece.count; ++i) corners.emplace_back(piece.data[i], thin ? sliver : exact);
    if (thin) continue;
    pieces.data[kept] = piece;
    groups.data[kept++] = groups.data[k];
  }
  pieces.count = groups.count = kept;
  // By x, and for one corner its widest reach first.
  std::sort(corners.begin(), corners.end(), [&](const std::pair<int, double>& p, const std::pair<int, double>& q) {
    const double px = points.data[p.first].x, qx = points.data[q.first].x;
    return px != qx ? px < qx : p.first != q.first ? p.first < q.first : p.second > q.second;
  });
  corners.erase(
      std::unique(corners.begin(), corners.end(),
                  [](const std::pair<int, double>& p, const std::pair<int, double>& q) { return p.first == q.first; }),
      corners.end());
  struct OnEdge {
    double t;
    int vertex;
  };
  std::vector<std::pair<int, int>> edges;
  for (int k = 0; k < pieces.count; ++k) {
    const qrArrayClass<int>& piece = pieces.data[k];
    for (int i = 0; i < piece.count; ++i) edges.emplace_back(piece.data[i], piece.data[(i + 1) % piece.count]);
  }
  std::sort(edges.begin(), edges.end());
  const auto shared = [&](int a, int b) {
    return std::binary_search(edges.begin(), edges.end(), std::make_pair(b, a));
  };
  std::vector<OnEdge> found;
  qrArrayClass<int> grown;
  for (int k = 0; k < pieces.count; ++k) {
    qrArrayClass<int>& piece = pieces.data[k];
    grown.count = 0;
    bool changed = false;
    const auto ownCorner = [&](int v) {
      for (int i = 0; i < piece.count; ++i)
        if (piece.data[i] == v) return true;
      return false;
    };
    for (int i = 0; i < piece.count; ++i) {
      const int ia = piece.data[i], ib = piece.data[(i + 1) % piece.count];
      const Vector2 a = points.data[ia], b = points.data[ib];
      grown.add(ia);
      if (shared(ia, ib)) continue;
      const Vector2 d = b - a;
      const double length = d.length();
      if (!(length > 2 * exact)) continue;
      const auto first =
          std::lower_bound(corners.begin(), corners.end(), std::min(a.x, b.x) - sliver,
                           [&](const std::pair<int, double>& c, double x) { return points.data[c.first].x < x; });
      found.clear();
      for (auto it = first; it != corners.end() && points.data[it->first].x <= std::max(a.x, b.x) + sliver; ++it) {
        const Vector2 q = points.data[it->first];
        const double reach = it->second;
        if (it->first == ia || it->first == ib || q == a || q == b) continue;
        const double t = dot(q - a, d) / (length * length);
        if (!(t * length > reach && (1 - t) * length > reach)) continue;
        if (std::fabs(cross(d, q - a)) / length > reach || ownCorner(it->first)) continue;
        found.push_back(OnEdge{t, it->first});
      }
      std::sort(found.begin(), found.end(),
                [](const OnEdge& p, const OnEdge& q) { return p.t != q.t ? p.t < q.t : p.vertex < q.vertex; });
      for (const OnEdge& e : found) grown.add(e.vertex);
      changed |= !found.empty();
    }
    if (changed) piece = grown;
  }
}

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
  // Each piece's cell, from its corners as extracted.
  qrArrayClass<int> groups;
  for (int k = 0; k < pieces.count; ++k) {
    const qrArrayClass<int>& piece = pieces.data[k];
    int group = 1;
    if (settings.meshingOn) {
      float sx = 0, sy = 0;
      for (int i = 0; i < piece.count; ++i) {
        sx += static_cast<float>(shape.points.data[piece.data[i]].x);
        sy += static_cast<float>(shape.points.data[piece.data[i]].y);
      }
      const float r = 1.0f / piece.count;
      group = grid.cell(sx * r, sy * r);
    }
    groups.add(group);
  }
  tidyPieces(shape.points, pieces, groups);
  qrArrayClass<int> ids;
  for (int k = 0; k < pieces.count; ++k) {
    const qrArrayClass<int>& piece = pieces.data[k];
    const int n = piece.count, group = groups.data[k];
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
