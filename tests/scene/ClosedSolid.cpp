#include "tests/scene/ClosedSolid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace meshtest {

// Positions welded within a small tolerance, element corners mapped to the
// welded points with repeats dropped.
std::vector<std::vector<int>> weldedFaces(const ObjDB& mesh, double tolerance) {
  std::map<std::tuple<long long, long long, long long>, std::vector<int>> cells;
  std::vector<int> id(mesh.vertexCount());
  std::vector<Vector3> kept;
  // Equal positions share a cell of their own when nothing is welded.
  std::map<std::tuple<double, double, double>, int> exact;
  auto key = [&](const Vector3& p, int dx, int dy, int dz) {
    return std::make_tuple(static_cast<long long>(std::floor(p.x / tolerance)) + dx,
                           static_cast<long long>(std::floor(p.y / tolerance)) + dy,
                           static_cast<long long>(std::floor(p.z / tolerance)) + dz);
  };
  for (int i = 0; i < mesh.vertexCount(); ++i) {
    const Vector3& p = mesh.vertices.data[i];
    if (tolerance <= 0) {
      id[i] = exact.emplace(std::make_tuple(p.x, p.y, p.z), static_cast<int>(exact.size())).first->second;
      continue;
    }
    int found = -1;
    for (int dx = -1; dx <= 1 && found < 0; ++dx)
      for (int dy = -1; dy <= 1 && found < 0; ++dy)
        for (int dz = -1; dz <= 1 && found < 0; ++dz) {
          auto it = cells.find(key(p, dx, dy, dz));
          if (it == cells.end()) continue;
          for (int k : it->second)
            if (distance(kept[k], p) <= tolerance) found = k;
        }
    if (found < 0) {
      found = static_cast<int>(kept.size());
      kept.push_back(p);
      cells[key(p, 0, 0, 0)].push_back(found);
    }
    id[i] = found;
  }
  std::vector<std::vector<int>> faces;
  for (int e = 0; e < mesh.elementCount(); ++e) {
    const ObjElement& el = mesh.elements.data[e];
    std::vector<int> f;
    for (int k = 0; k < el.count; ++k) {
      const int v = id[el.vertices[k]];
      if (f.empty() || f.back() != v) f.push_back(v);
    }
    while (f.size() > 1 && f.front() == f.back()) f.pop_back();
    if (f.size() >= 3) faces.push_back(f);
  }
  return faces;
}

// Every directed edge once, and its reverse once: a closed 2-manifold whose
// faces all turn the same way.
void expectClosedManifold(const ObjDB& mesh, const char* name, double weld) {
  Bounds3 box;
  for (int i = 0; i < mesh.vertexCount(); ++i) box.expand(mesh.vertices.data[i]);
  const double size = std::max(box.maxX - box.minX, std::max(box.maxY - box.minY, box.maxZ - box.minZ));
  std::map<std::pair<int, int>, int> edges;
  for (const auto& f : weldedFaces(mesh, weld * size))
    for (size_t k = 0; k < f.size(); ++k) ++edges[{f[k], f[(k + 1) % f.size()]}];
  ASSERT_FALSE(edges.empty()) << name;
  int bad = 0;
  for (const auto& [edge, uses] : edges) {
    auto reverse = edges.find({edge.second, edge.first});
    if (uses != 1 || reverse == edges.end() || reverse->second != 1) ++bad;
  }
  EXPECT_EQ(bad, 0) << name << ": " << edges.size() << " directed edges";
}

double signedVolume(const ObjDB& mesh) {
  double v = 0;
  for (int e = 0; e < mesh.elementCount(); ++e) {
    const ObjElement& el = mesh.elements.data[e];
    const Vector3& p0 = mesh.vertices.data[el.vertices[0]];
    for (int k = 1; k + 1 < el.count; ++k)
      v += dot(p0, mesh.vertices.data[el.vertices[k]] ^ mesh.vertices.data[el.vertices[k + 1]]) / 6;
  }
  return v;
}

}  // namespace meshtest
