#include "scene/CapBuilder.h"

#include <algorithm>

CapGrid::CapGrid(const Vector2& tileSize, double minx, double miny, double maxx, double maxy)
    : cx(tileSize.x), cy(tileSize.y) {
  if (cx > 0) {
    i0 = static_cast<int>(minx / cx - 0.5);
    nx = static_cast<int>(maxx / cx + 0.5) - i0 + 1;
  }
  if (cy > 0) {
    j0 = static_cast<int>(miny / cy - 0.5);
    ny = static_cast<int>(maxy / cy + 0.5) - j0 + 1;
  }
}

int CapGrid::cell(float x, float y) const {
  const int i = cx > 0 ? static_cast<int>((x - i0 * cx) / cx) : 0;
  const int j = cy > 0 ? static_cast<int>((y - j0 * cy) / cy) : 0;
  return i + 1 + j * nx;
}

int placeFaces(const PolyShape2& outline, double depth, const CapSettings& settings, ObjDB& mesh) {
  const bool front = settings.parts & 1, back = settings.parts & 2;
  if (!front && !back) return 0;
  PolyShape2 shape(outline);
  double minx = 1e300, miny = 1e300, maxx = -1e300, maxy = -1e300;
  for (int k = 0; k < shape.points.count; ++k) {
    const Vector2& p = shape.points.data[k];
    minx = std::min(minx, p.x), maxx = std::max(maxx, p.x);
    miny = std::min(miny, p.y), maxy = std::max(maxy, p.y);
  }
  const double w = maxx - minx, h = maxy - miny;
  // Extraction first: should it add a point, every point still gets its vertex.
  qrArrayClass<qrArrayClass<int>> pieces;
  shape.extractConvexPieces(kMaxCapPolygon, pieces);
  const int frontBase = mesh.vertices.count;
  for (int k = 0; k < shape.points.count; ++k) {
    const Vector2& p = shape.points.data[k];
    mesh.addVertex(Vector3(p.x, p.y, depth * 0.5));
    mesh.addNormal(Vector3(0, 0, 1));
    mesh.addTextureVertex(Vector3(w > 0 ? (p.x - minx) / w : 0, h > 0 ? (p.y - miny) / h : 0, 0));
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
  const CapGrid grid(settings.tileSize, minx, miny, maxx, maxy);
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
  return 0;
}
