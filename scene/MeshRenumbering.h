// MeshRenumbering: the entries of a mesh that its elements use, renumbered
// from 0 in the order of first use (elements in order, corners in order),
// for writers that leave unused entries out.
//
// An element that cannot be written (a type other than polygon, line and
// point, no corners, or an index outside the mesh's lists) is left out, so
// that what is written always reads back.
#pragma once

#include "core/Vector3.h"
#include "core/qrArrayClass.h"
#include "geometry/GeometryInterface.h"

class MeshRenumbering {
 public:
  // One list per kind of entry: number[i] is the new number of entry i (-1
  // unused), order[k] the entry that got number k.
  struct Table {
    qrArrayClass<int> number;
    qrArrayClass<int> order;
  };

  // keep answers whether an element (by its property) is to be written; none
  // keeps every element.
  MeshRenumbering(const GeometryInterface& mesh, bool (*keep)(void* context, int property), void* context);

  bool kept(int element) const { return keepElement.data[element]; }

  // Hands the used vertices, texture vertices and normals, in their new
  // order, to line(keyword, vector) as the "v", "vt" and "vn" lines that
  // both the OBJ files and the inline mesh blocks use.
  template <class Line>
  void writeVectorLines(const GeometryInterface& mesh, Line line) const {
    for (int i = 0; i < vertices.order.count; ++i) line("v", mesh.getVertex(vertices.order.data[i]));
    for (int i = 0; i < textures.order.count; ++i) line("vt", mesh.getTextureVertex(textures.order.data[i]));
    for (int i = 0; i < normals.order.count; ++i) line("vn", mesh.getNormal(normals.order.data[i]));
  }

  Table vertices;
  Table textures;
  Table normals;

 private:
  qrArrayClass<bool> keepElement;
};
