// The front and back caps of an extruded object: the prepared face outline
// laid out at z = +depth/2 (and its mirror at -depth/2) and cut into convex
// polygons, cell by cell of the meshing grid when the caps were tiled.
#pragma once

#include "core/Vector2.h"
#include "geometry/ObjDB.h"
#include "geometry/PolyShape2.h"

struct CapSettings {
  int parts = 15;  // bit 1 front cap, bit 2 back cap
  int frontMtlidx = 0;
  int backMtlidx = 0;
  bool meshingOn = false;
  Vector2 tileSize{15, 15};
};

// The most corners of one cap polygon.
inline constexpr int kMaxCapPolygon = 256;

// Appends the caps of the outline (copied, the caller's stays whole) to the
// mesh. Front polygons carry frontMtlidx and their grid cell number (from
// 1) as smoothing group, back polygons backMtlidx and the cell number plus
// the number of cells. Always 0.
int placeFaces(const PolyShape2& outline, double depth, const CapSettings& settings, ObjDB& mesh);

// The grid of the tile size over a box: first cell and cells per row and
// column. An axis whose size is not above 0 has one cell.
struct CapGrid {
  int i0 = 0, j0 = 0, nx = 1, ny = 1;
  double cx = 0, cy = 0;
  CapGrid(const Vector2& tileSize, double minx, double miny, double maxx, double maxy);
  // The cell of a point, from 1.
  int cell(float x, float y) const;
};
