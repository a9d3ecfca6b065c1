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

// Where the lines of the grid of the tile size (anchored at the origin)
// cross the segment from a to b, in order along it: each point exactly on
// its line (on both at a grid corner), leaving out crossings within `clear`
// of either end.
inline constexpr int kBothAxes = 2;
struct GridCrossing {
  double t;    // along the segment
  Vector2 at;  // exactly on its line
  int axis;    // 0 a line of x, 1 of y, kBothAxes a grid corner
};
void gridCrossings(const Vector2& a, const Vector2& b, const Vector2& tileSize, qrArrayClass<GridCrossing>& out,
                   double clear = PolyShape2::kTolerance);

// Moves every point that lies within kGridClearance of a grid line away
// from it, to that distance on its own side (a point on the line to the
// side above it). After this every grid line crosses edges only between
// their ends, clear of both, and passes through no corner of the face: the
// caps and the bevel then put the grid's crossings into the face alike, and
// the tiling's cuts meet only those crossings, one edge at each. -1
// (nothing changed) for a grid of more lines than the tiling lays.
inline constexpr double kGridClearance = 2 * PolyShape2::kTolerance;
int clearOfGrid(PolyShape2& shape, const Vector2& tileSize);

// Puts a point, exactly on the line, into every edge where a line of the
// grid crosses it (gridCrossings, clear of the edge's ends by `clear`). The tiling's own cut moves a crossing
// that lies within a thousandth of a long edge's length of one of its ends
// onto that end: the cut line then runs slanted, at worst along the edge,
// and the cap's cells no longer meet the bevel's ring. With the crossings in
// place first, both see the same points. -1 (nothing changed) for a grid of
// more lines than the tiling lays.
int crackAtGrid(PolyShape2& shape, const Vector2& tileSize, double clear = PolyShape2::kTolerance);

// Cuts the face into the cells of the grid for the caps: the crossings put
// in first, then the cuts of one axis, then the points where the other
// axis's lines cross those cuts, then that axis's cuts. 0, or -1 when the
// grid has too many lines or a cut did not balance.
int tileCaps(PolyShape2& shape, const Vector2& tileSize);

// The grid of the tile size over a box: first cell and cells per row and
// column. An axis whose size is not above 0 has one cell.
struct CapGrid {
  int i0 = 0, j0 = 0, nx = 1, ny = 1;
  double cx = 0, cy = 0;
  CapGrid(const Vector2& tileSize, double minx, double miny, double maxx, double maxy);
  // The cell of a point, from 1.
  int cell(float x, float y) const;
};
