#pragma once

#include "geometry/GeometryInterface.h"

// One element of any GeometryInterface, read through getElement2 so that no
// fixed buffer bounds the number of corners. A texture or normal list counts
// only when it has one entry per corner.
struct ElementView {
  int type = -1;
  int property = -1;
  int count = 0;
  int smoothingGroup = -1;
  const int* vertices = nullptr;
  const int* textures = nullptr;  // null unless one per corner
  const int* normals = nullptr;   // null unless one per corner

  // Reads element i of the geometry. False when the element's lists are
  // inconsistent or any index lies outside the geometry's arrays; the view
  // is then not to be used.
  bool read(const GeometryInterface& geometry, int i);
};
