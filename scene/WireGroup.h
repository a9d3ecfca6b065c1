// WireGroup: the outline edges of one smoothing-group number of a mesh, which
// the software renderer draws for wireframe and hidden-line materials.
#pragma once

#include "core/qrArrayClass.h"

// A directed edge of the mesh, by vertex index.
struct WireEdge {
  int from;
  int to;
};

struct WireGroup {
  qrArrayClass<WireEdge> edges;

  WireGroup() { edges.step = 10; }
};

// A work record of the wire-group search: an element and its group number.
struct WGPair {
  int group;
  int element;
};

// Orders pairs by group number, ascending.
int wg_compare(const void* a, const void* b);
