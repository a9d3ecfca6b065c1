#pragma once

#include "core/qrArrayClass.h"
#include "geometry/Line2.h"

// One node of a Line2BSP: a splitting segment with the caller's id and the
// indices of its front (left) and back children, -1 for none.
struct Line2Node {
  Line2 line;
  int id = -1;
  int front = -1;
  int back = -1;
};

// A binary space partition of 2D segments with a nearest-segment query.
// Node 0 is the root. Walks use explicit stacks, so a degenerate, deeply
// unbalanced tree cannot exhaust the call stack.
class Line2BSP : public qrArrayClass<Line2Node> {
 public:
  Line2BSP() = default;

  void addLine(int id, const Vector2& a, const Vector2& b);
  void addLine(int node, int id, const Vector2& a, const Vector2& b);

  bool closestHit(const Vector2& p, double maxDistance, int* id) const;
  // True when a segment of the subtree lies closer to p than the limit; the
  // ids of ever closer segments are written through id.
  bool hasLineCloserThan(double limit, int node, const Vector2& p, int* id) const;

 private:
  int appendNode(int id, const Vector2& a, const Vector2& b);
};
