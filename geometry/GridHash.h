#pragma once

#include "core/Bounds2.h"
#include "core/Vector2.h"
#include "core/qrArrayClass.h"

// A uniform grid of point indices over a point set, queried by box: the
// candidate search of polygon extraction.
class GridHash {
 public:
  struct Cell {
    int count = 0;
    int first = 0;  // position of the cell's run in the index list
  };

  int nx = 0, ny = 0;
  Bounds2 bounds;
  double scaleX = 0, scaleY = 0;  // cells per unit; 0 on a flat axis
  qrArrayClass<int> indices;      // point indices, cell after cell
  qrArrayClass<Cell> cells;       // cell (cx, cy) is entry cx + cy·nx

  // A grid never holds more cells than this, whatever the caller asks.
  static constexpr int kMaxCellsPerAxis = 4096;

  GridHash() = default;
  GridHash(const qrArrayClass<Vector2>& points, int columns, int rows) { create(points, columns, rows); }

  int create(const qrArrayClass<Vector2>& points, int nx, int ny);
  // Every point in the cells the box touches (and maybe a few outside it);
  // -1 with an empty list when the grid has no cells.
  int subset(Bounds2 box, qrArrayClass<int>& out) const;

 private:
  static int cellOf(double v, double min, double scale, int n);
};
