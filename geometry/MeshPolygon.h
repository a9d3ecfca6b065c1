#pragma once

#include "core/Vector3.h"
#include "core/qrArrayClass.h"

class ObjDB;

// A polygon being cut into grid cells: its property and its corners'
// positions, with texture coordinates and normals either for every corner or
// not at all. The lists grow with the polygon, so imported polygons of any
// size are cut without a fixed bound.
struct MeshPolygon {
  int property = -1;
  qrArrayClass<Vector3> positions;
  qrArrayClass<Vector3> textures;
  qrArrayClass<Vector3> normals;

  int vertexCount() const { return positions.count; }
  int textureCount() const { return textures.count; }
  int normalCount() const { return normals.count; }
  // Texture coordinates and normals count only when every corner has one.
  bool hasTextures() const { return textures.count > 0 && textures.count == positions.count; }
  bool hasNormals() const { return normals.count > 0 && normals.count == positions.count; }

  // Empty, with the given property; the buffers are kept.
  void clear(int newProperty) {
    property = newProperty;
    positions.count = 0;
    textures.count = 0;
    normals.count = 0;
  }

  // The element's property, positions, and its texture coordinates and
  // normals when it has those runs. The element's indices must be valid.
  void load(const ObjDB& mesh, int element);
};

using MeshPolygonCallback = void (*)(void* context, const MeshPolygon& piece);

// Clips the polygon against the cells of the grid of the given cell size and
// origin along axis (0 x, 1 y, 2 z) and the axes after it, handing every piece
// of more than two corners to the callback. Cells are half-open boxes
// [origin + k·size, origin + (k + 1)·size); an axis whose size is 0 (or not a
// positive number) is not cut. The polygon loses a last corner that repeats
// its first (within squared distance 0.001). Neighbouring pieces share their
// seam points exactly, so the pieces cover the polygon without cracks.
void cutElement(int axis, MeshPolygon& polygon, Vector3 size, Vector3 origin, MeshPolygonCallback callback,
                void* context);

// Appends to piece the point where the edge from corner i to corner i + 1
// (cyclically) of source reaches value along axis, with its interpolated
// texture coordinate and unit normal; nothing when the edge does not cross
// the axis or the point repeats the piece's last corner.
void interpPoint(const MeshPolygon& source, MeshPolygon& piece, int i, double value, int axis);
