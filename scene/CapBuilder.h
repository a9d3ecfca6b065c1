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

// Puts a point, exactly on the line, into every edge that a line of the
// grid of the tile size (anchored at the origin) crosses farther than
// PolyShape2::kTolerance from both of the edge's ends. The tiling's own cut
// moves a crossing that lies within a thousandth of a long edge's length of
// one of its ends onto that end: the cut line then runs slanted, at worst
// along the edge, and the cap's cells no longer meet the bevel's ring. With
// the crossings in place first, both see the same points. -1 (nothing
// changed) for a grid of more lines than the tiling lays.
int crackAtGrid(PolyShape2& shape, const Vector2& tileSize);

// The grid of the tile size over a box: first cell and cells per row and
// column. An axis whose size is not above 0 has one cell.
struct CapGrid {
  int i0 = 0, j0 = 0, nx = 1, ny = 1;
  double cx = 0, cy = 0;
  CapGrid(const Vector2& tileSize, double minx, double miny, double maxx, double maxy);
  // The cell of a point, from 1.
  int cell(float x, float y) const;
};
