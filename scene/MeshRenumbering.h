// MeshRenumbering: the entries of a mesh that its elements use, renumbered
// from 0 in the order of first use (elements in order, corners in order),
// for writers that leave unused entries out.
//
// An element that cannot be written (a type other than polygon, line and
// point, no corners, or an index outside the mesh's lists) is left out, so
// that what is written always reads back.
#pragma once

#include "core/qrArrayClass.h"

class GeometryInterface;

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

  Table vertices;
  Table textures;
  Table normals;

 private:
  qrArrayClass<bool> keepElement;
};
