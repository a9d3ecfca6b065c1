/*
 * Judges whether a mesh encloses a volume by comparing welded positions instead of vertex numbers,
 * so faces that meet without sharing vertices still count as joined. Vertices are welded first;
 * each polygon's corners are then mapped to welded numbers, and its directed edges are collected
 * and sorted so that each can be counted and matched with its reverse. The volume comes from the
 * unwelded positions. Both weldedFaces and checkSolid go through the same weld and corner mapping,
 * so a change there affects both.
 */
#include "geometry/SolidCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <tuple>
#include <unordered_map>

namespace {

// Positions welded within a tolerance: each vertex takes the first kept
// position within reach (searched in the cells round its own), else becomes
// one. The order of the vertices decides, so the result is reproducible.
struct Weld {
  std::vector<int> id;  // welded position of every vertex
  std::vector<Vector3> kept;
};

// Each coordinate has its own multiplier, so that cells with swapped coordinates tend to land
// apart. A collision only costs time, since the map still compares whole keys.
struct CellHash {
  size_t operator()(const std::tuple<long long, long long, long long>& k) const {
    const uint64_t a = static_cast<uint64_t>(std::get<0>(k)), b = static_cast<uint64_t>(std::get<1>(k)),
                   c = static_cast<uint64_t>(std::get<2>(k));
    return static_cast<size_t>((a * 0x9E3779B97F4A7C15ull) ^ (b * 0xC2B2AE3D27D4EB4Full) ^ (c * 0x165667B19E3779F9ull));
  }
};

Weld weldPositions(const ObjDB& mesh, double tolerance) {
  Weld w;
  const int n = mesh.vertexCount();
  w.id.resize(n);
  using Key = std::tuple<long long, long long, long long>;
  std::unordered_map<Key, std::vector<int>, CellHash> cells;
  cells.reserve(static_cast<size_t>(n));
  // Cells of the tolerance's size; a position too far out for one (or not a
  // number) is a point of its own.
  const auto cellOf = [&](double c, long long* k) {
    const double f = tolerance > 0 ? std::floor(c / tolerance) : c;
    // The bound stays well below the largest long long, so neither the cast nor the step to a
    // neighbouring cell can overflow. The negation also catches NaN.
    if (!(std::fabs(f) < 4e18)) return false;
    *k = tolerance > 0 ? static_cast<long long>(f) : 0;
    return true;
  };
  std::unordered_map<Key, int, CellHash> exact;
  for (int i = 0; i < n; ++i) {
    const Vector3& p = mesh.vertices.data[i];
    long long kx, ky, kz;
    if (!(cellOf(p.x, &kx) && cellOf(p.y, &ky) && cellOf(p.z, &kz))) {
      w.id[i] = static_cast<int>(w.kept.size());
      w.kept.push_back(p);
      continue;
    }
    if (tolerance <= 0) {
      // Equal positions: the coordinates' bits are the key, with -0 as 0.
      const double x = p.x + 0.0, y = p.y + 0.0, z = p.z + 0.0;
      Key key;
      std::memcpy(&std::get<0>(key), &x, sizeof(double));
      std::memcpy(&std::get<1>(key), &y, sizeof(double));
      std::memcpy(&std::get<2>(key), &z, sizeof(double));
      // An earlier entry is left alone by emplace, so the number passed counts only for a new
      // position, where it equals the index push_back is about to fill.
      const auto [it, added] = exact.emplace(key, static_cast<int>(w.kept.size()));
      if (added) w.kept.push_back(p);
      w.id[i] = it->second;
      continue;
    }
    int found = -1;
    // Cells are as wide as the tolerance, so a position within reach lies at most one cell away on
    // each axis: with tolerance 1, 0.9 and 1.1 are in cells 0 and 1. The search ends at the first
    // match, which need not be the nearest.
    for (int dx = -1; dx <= 1 && found < 0; ++dx)
      for (int dy = -1; dy <= 1 && found < 0; ++dy)
        for (int dz = -1; dz <= 1 && found < 0; ++dz) {
          const auto it = cells.find(Key(kx + dx, ky + dy, kz + dz));
          if (it == cells.end()) continue;
          for (int k : it->second)
            if (distance(w.kept[k], p) <= tolerance) {
              found = k;
              break;
            }
        }
    if (found < 0) {
      found = static_cast<int>(w.kept.size());
      w.kept.push_back(p);
      // Only kept positions enter the cells, so a chain of close vertices cannot drift. With
      // tolerance 1, x = 0, 0.8 and 1.6 give two positions: 0.8 joins 0, but 1.6 is too far from
      // 0.
      cells[Key(kx, ky, kz)].push_back(found);
    }
    w.id[i] = found;
  }
  return w;
}

double largestExtent(const ObjDB& mesh) {
  Bounds3 box;
  for (int i = 0; i < mesh.vertexCount(); ++i) box.expand(mesh.vertices.data[i]);
  if (mesh.vertexCount() == 0) return 0;
  return std::max(box.maxX - box.minX, std::max(box.maxY - box.minY, box.maxZ - box.minZ));
}

// One element's corners as welded positions, repeats in a row (and a last
// corner on the first) dropped.
void weldedCorners(const ObjElement& el, const Weld& w, int vertices, std::vector<int>& f) {
  // Corners welded to 5, 5, 7, 9, 5 leave 5, 7, 9. A corner with an index outside the mesh is
  // skipped, which joins its neighbours directly.
  f.clear();
  for (int k = 0; k < el.count; ++k) {
    const int v = el.vertices[k];
    const int id = v >= 0 && v < vertices ? w.id[v] : -1;
    if (id < 0) continue;
    if (f.empty() || f.back() != id) f.push_back(id);
  }
  while (f.size() > 1 && f.front() == f.back()) f.pop_back();
}

// Twice the area of a welded face (the length of its Newell vector), against
// its longest edge: a face whose height is within the weld spans nothing.
bool spansNoArea(const std::vector<int>& f, const Weld& w, double tolerance) {
  Vector3 newell(0, 0, 0);
  double longest = 0;
  // Measuring from the first corner keeps the products small for a face far from the origin.
  const Vector3& o = w.kept[f[0]];
  for (size_t k = 0; k < f.size(); ++k) {
    const Vector3 a = w.kept[f[k]] - o, b = w.kept[f[(k + 1) % f.size()]] - o;
    newell += a ^ b;
    longest = std::max(longest, distance(a, b));
  }
  // A triangle with longest edge 10 and height 0.001 has twice the area 0.01; at tolerance 0.002
  // the threshold is 0.02, so it spans nothing. The negation also counts a NaN area as none.
  return !(std::sqrt(dot(newell, newell)) > tolerance * longest);
}

}  // namespace

std::vector<std::vector<int>> weldedFaces(const ObjDB& mesh, double tolerance, int* collapsed) {
  const Weld w = weldPositions(mesh, tolerance);
  std::vector<std::vector<int>> faces;
  std::vector<int> f;
  int gone = 0;
  for (int e = 0; e < mesh.elementCount(); ++e) {
    const ObjElement& el = mesh.elements.data[e];
    if (el.type != 0) continue;
    weldedCorners(el, w, mesh.vertexCount(), f);
    if (f.size() >= 3)
      faces.push_back(f);
    else
      ++gone;
  }
  if (collapsed) *collapsed = gone;
  return faces;
}

double signedVolume(const ObjDB& mesh) {
  Bounds3 box;
  for (int i = 0; i < mesh.vertexCount(); ++i) box.expand(mesh.vertices.data[i]);
  // For a closed mesh the choice of reference point does not change the volume, but a near one
  // loses less to rounding.
  const Vector3 centre = mesh.vertexCount() ? (box.minCorner() + box.maxCorner()) * 0.5 : Vector3(0, 0, 0);
  double v = 0;
  for (int e = 0; e < mesh.elementCount(); ++e) {
    const ObjElement& el = mesh.elements.data[e];
    if (el.type != 0 || el.count < 3) continue;
    const auto at = [&](int k) {
      const int i = el.vertices[k];
      return (i >= 0 && i < mesh.vertexCount() ? mesh.vertices.data[i] : Vector3(0, 0, 0)) - centre;
    };
    const Vector3 p0 = at(0);
    // Fans the polygon into triangles from corner 0. Each triple product is six times the signed
    // volume of the tetrahedron formed with the centre, hence the division at the end.
    for (int k = 1; k + 1 < el.count; ++k) v += dot(p0, at(k) ^ at(k + 1));
  }
  return v / 6;
}

SolidCheck checkSolid(const ObjDB& mesh, double weldShare) {
  SolidCheck check;
  // A largest extent of 2000 with a share of 1e-6 welds within 0.002.
  check.weld = weldShare * largestExtent(mesh);
  const Weld w = weldPositions(mesh, check.weld);
  std::vector<uint64_t> edges;
  std::vector<int> f;
  for (int e = 0; e < mesh.elementCount(); ++e) {
    const ObjElement& el = mesh.elements.data[e];
    if (el.type != 0) continue;
    weldedCorners(el, w, mesh.vertexCount(), f);
    if (f.size() < 3) {
      ++check.degenerateFaces;
      continue;
    }
    // A flat face still counts as a face and still gives its edges, since its neighbours need them
    // to find their reverses.
    if (spansNoArea(f, w, check.weld)) ++check.degenerateFaces;
    ++check.faces;
    for (size_t k = 0; k < f.size(); ++k)
      edges.push_back(static_cast<uint64_t>(f[k]) << 32 | static_cast<uint32_t>(f[(k + 1) % f.size()]));
  }
  // Brings equal edges together for the run count below and allows the binary search in uses.
  std::sort(edges.begin(), edges.end());
  const auto uses = [&](uint64_t edge) {
    const auto range = std::equal_range(edges.begin(), edges.end(), edge);
    return range.second - range.first;
  };
  for (size_t i = 0; i < edges.size();) {
    size_t j = i;
    while (j < edges.size() && edges[j] == edges[i]) ++j;
    // The start is in the high half and the end in the low half, so swapping the halves reverses
    // the edge.
    const uint64_t reverse = edges[i] << 32 | edges[i] >> 32;
    // Two faces that both run 3 to 7 make a run of two and add 2 open edges; a lone border edge
    // adds 1.
    if (j - i != 1 || uses(reverse) != 1) {
      check.openEdges += static_cast<int>(j - i);
      if (check.openSample.size() < 16)
        check.openSample.emplace_back(w.kept[edges[i] >> 32], w.kept[static_cast<uint32_t>(edges[i])]);
    }
    i = j;
  }
  check.volume = signedVolume(mesh);
  return check;
}

std::string SolidCheck::describe() const {
  char text[256];
  if (solid()) {
    std::snprintf(text, sizeof text, "closed outward solid, volume %.6g", volume);
    return text;
  }
  // A closed mesh also gets here when it is not outward or has degenerate faces, so each finding
  // is reported separately.
  std::snprintf(text, sizeof text, "%s%s, %d open edges, %d degenerate faces of %d, volume %.6g",
                faces == 0 ? "no faces"
                : closed() ? "closed"
                           : "open",
                outward() ? "" : ", not outward", openEdges, degenerateFaces, faces, volume);
  return text;
}

void PrintTo(const SolidCheck& check, std::ostream* os) { *os << check.describe(); }
