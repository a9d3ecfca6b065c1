#pragma once

// One corner of one element, as the normal and wire-group passes list them.
struct VertexReference {
  int vertex;
  int element;
  int corner;
  int done;
};
