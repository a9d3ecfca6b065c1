#include <cmath>

#include "geometry/MeshPolygon.h"

namespace {

// Corners closer than this (squared) count as one where a polygon comes in.
constexpr double kCoincident2 = 0.001;
// Within the cut only points that differ by rounding count as one: a seam
// point dropped for lying near a corner would leave a crack against the
// neighbouring cell, which keeps it.
constexpr double kSeam2 = 1e-18;

// A polygon spanning more cells than this along one axis is not cut along it:
// its pieces would run into the millions, and leaving it whole keeps the
// surface. It also keeps huge coordinates from turning into cell counts
// beyond the integers.
constexpr double kMaxCellsPerAxis = 1024;

double dist2(const Vector3& a, const Vector3& b) { return (a - b).length2(); }

bool repeatsLast(const MeshPolygon& piece, const Vector3& p, double coincident2) {
  const int n = piece.vertexCount();
  if (n == 0) return false;
  const double d = dist2(p, piece.positions.data[n - 1]);
  return d < coincident2;
}

// The crossing of edge i -> i + 1 with the plane at value along the axis,
// appended unless it repeats the piece's last corner (see interpPoint).
void appendCrossing(const MeshPolygon& source, MeshPolygon& piece, int i, double value, int axis, double coincident2) {
  const int j = (i + 1) % source.vertexCount();
  const Vector3& a = source.positions.data[i];
  const Vector3& b = source.positions.data[j];
  if (a[axis] == b[axis]) return;
  const double t = (value - a[axis]) / (b[axis] - a[axis]);
  const Vector3 p = b * t + a * (1.0 - t);
  if (repeatsLast(piece, p, coincident2)) return;
  piece.positions.add(p);
  if (source.hasTextures()) piece.textures.add(source.textures.data[j] * t + source.textures.data[i] * (1.0 - t));
  if (source.hasNormals()) piece.normals.add(unit(source.normals.data[j] * t + source.normals.data[i] * (1.0 - t)));
}

void appendCorner(const MeshPolygon& source, MeshPolygon& piece, int i) {
  if (repeatsLast(piece, source.positions.data[i], kSeam2)) return;
  piece.positions.add(source.positions.data[i]);
  if (source.hasTextures()) piece.textures.add(source.textures.data[i]);
  if (source.hasNormals()) piece.normals.add(source.normals.data[i]);
}

// Drops a last corner that repeats the first; false when fewer than 3 remain.
bool dropRepeatedLast(MeshPolygon& polygon, double coincident2) {
  const int n = polygon.vertexCount();
  if (n <= 2) return false;
  const double d = dist2(polygon.positions.data[n - 1], polygon.positions.data[0]);
  if (d < coincident2) {
    const bool textures = polygon.hasTextures(), normals = polygon.hasNormals();
    polygon.positions.count--;
    polygon.textures.count = textures ? polygon.positions.count : 0;
    polygon.normals.count = normals ? polygon.positions.count : 0;
  }
  return polygon.vertexCount() >= 3;
}

// The range of cells the polygon spans along the axis, or false when the
// polygon is not to be cut along it.
bool cellRange(const MeshPolygon& polygon, int axis, double s, double o, int* first, int* last) {
  if (!(s > 0.0) || !std::isfinite(s) || !std::isfinite(o)) return false;
  double lo = polygon.positions.data[0][axis], hi = lo;
  for (int i = 0; i < polygon.vertexCount(); ++i) {
    const double c = polygon.positions.data[i][axis];
    if (!std::isfinite(c)) return false;
    if (c < lo) lo = c;
    if (c > hi) hi = c;
  }
  const double inv = 1.0 / s;
  const double f = (lo - o) * inv - 1.0;
  const double l = inv * (hi - o);
  if (!std::isfinite(f) || !std::isfinite(l) || l - f > kMaxCellsPerAxis || std::fabs(f) > 1e9 || std::fabs(l) > 1e9)
    return false;
  *first = static_cast<int>(f);  // truncated toward zero
  *last = static_cast<int>(l);
  return true;
}

// Cuts along the axis and hands each piece on.
void cutAxis(int axis, MeshPolygon& polygon, Vector3 size, Vector3 origin, MeshPolygonCallback callback,
             void* context) {
  if (axis < 0 || axis > 2) {
    callback(context, polygon);
    return;
  }
  auto goOn = [&](MeshPolygon& piece) {
    if (axis == 2)
      callback(context, piece);
    else if (dropRepeatedLast(piece, kSeam2))
      cutAxis(axis + 1, piece, size, origin, callback, context);
  };

  int first = 0, last = -1;
  if (!cellRange(polygon, axis, size[axis], origin[axis], &first, &last)) {
    goOn(polygon);
    return;
  }
  const double s = size[axis];
  const double o = origin[axis];
  const int n = polygon.vertexCount();
  MeshPolygon piece;
  for (int k = first; k <= last; ++k) {
    const double lo = k * s + o;
    const double hi = lo + s;
    piece.clear(polygon.property);
    for (int i = 0; i < n; ++i) {
      const int prev = i == 0 ? n - 1 : i - 1;
      const double a = polygon.positions.data[prev][axis];
      const double b = polygon.positions.data[i][axis];
      if (a < lo) {
        if (b >= lo) appendCrossing(polygon, piece, prev, lo, axis, kSeam2);
        if (b >= hi) appendCrossing(polygon, piece, prev, hi, axis, kSeam2);
      } else if (a < hi) {
        appendCorner(polygon, piece, prev);
        if (b >= hi)
          appendCrossing(polygon, piece, prev, hi, axis, kSeam2);
        else if (b < lo)
          appendCrossing(polygon, piece, prev, lo, axis, kSeam2);
      } else {
        if (b < hi) appendCrossing(polygon, piece, prev, hi, axis, kSeam2);
        if (b < lo) appendCrossing(polygon, piece, prev, lo, axis, kSeam2);
      }
    }
    if (piece.vertexCount() > 2) goOn(piece);
  }
}

}  // namespace

void interpPoint(const MeshPolygon& source, MeshPolygon& piece, int i, double value, int axis) {
  appendCrossing(source, piece, i, value, axis, kCoincident2);
}

void cutElement(int axis, MeshPolygon& polygon, Vector3 size, Vector3 origin, MeshPolygonCallback callback,
                void* context) {
  // A polygon that comes in closed (its first corner repeated) is cut as
  // if the repeat were absent.
  if (!dropRepeatedLast(polygon, kCoincident2)) return;
  cutAxis(axis, polygon, size, origin, callback, context);
}
