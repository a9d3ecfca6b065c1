#include "geometry/GridHash.h"

// Cell number along one axis, clamped into 0 … n - 1. The clamping happens in
// floating point, so NaN or huge coordinates never reach the integer cast.
int GridHash::cellOf(double v, double min, double scale, int n) {
  const double c = (v - min) * scale;
  if (!(c >= 1.0)) return 0;
  if (c >= n) return n - 1;
  return static_cast<int>(c);
}

int GridHash::create(const qrArrayClass<Vector2>& points, int nx_, int ny_) {
  nx = nx_ < 1 ? 1 : (nx_ > kMaxCellsPerAxis ? kMaxCellsPerAxis : nx_);
  ny = ny_ < 1 ? 1 : (ny_ > kMaxCellsPerAxis ? kMaxCellsPerAxis : ny_);
  bounds.reset();
  for (int k = 0; k < points.count; ++k) bounds.expand(points.data[k]);
  // 0.001 less than the cell count keeps the point at the maximum in the last cell.
  const double wx = bounds.maxX - bounds.minX, wy = bounds.maxY - bounds.minY;
  scaleX = bounds.maxX > bounds.minX ? (nx - 0.001) / wx : 0.0;
  scaleY = bounds.maxY > bounds.minY ? (ny - 0.001) / wy : 0.0;

  cells.expandTo(nx * ny);
  for (int c = 0; c < cells.count; ++c) cells.data[c] = Cell();
  qrArrayClass<int> cellOfPoint;
  cellOfPoint.expandTo(points.count);
  for (int k = 0; k < points.count; ++k) {
    const Vector2& p = points.data[k];
    const int c = cellOf(p.x, bounds.minX, scaleX, nx) + cellOf(p.y, bounds.minY, scaleY, ny) * nx;
    cellOfPoint.data[k] = c;
    ++cells.data[c].count;
  }
  int run = 0;
  for (int c = 0; c < cells.count; ++c) {
    cells.data[c].first = run;
    run += cells.data[c].count;
  }
  // Filling in point order leaves every run ascending.
  indices.expandTo(points.count);
  qrArrayClass<int> fill;
  fill.expandTo(cells.count);
  for (int c = 0; c < cells.count; ++c) fill.data[c] = cells.data[c].first;
  for (int k = 0; k < points.count; ++k) indices.data[fill.data[cellOfPoint.data[k]]++] = k;
  return 0;
}

int GridHash::subset(Bounds2 box, qrArrayClass<int>& out) const {
  out.count = 0;
  if (cells.count == 0 || nx < 1 || ny < 1) return -1;
  const int cx0 = cellOf(box.minX, bounds.minX, scaleX, nx);
  int cx1 = cellOf(box.maxX, bounds.minX, scaleX, nx);
  if (cx1 < cx0) cx1 = cx0;
  const int cy0 = cellOf(box.minY, bounds.minY, scaleY, ny);
  int cy1 = cellOf(box.maxY, bounds.minY, scaleY, ny);
  if (cy1 < cy0) cy1 = cy0;
  for (int cy = cy0; cy <= cy1; ++cy)
    for (int cx = cx0; cx <= cx1; ++cx) {
      const Cell& cell = cells.data[cx + cy * nx];
      if (cell.count > 0) out.add(indices.data + cell.first, cell.count);
    }
  return 0;
}
