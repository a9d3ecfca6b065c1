#pragma once

#include "geometry/Index.h"

// The key of one corner in createUnifiedGeometry: its vertex, texture-vertex
// and normal indices (-1 for none), ordered lexicographically.
class UnifiedVertex final : public Comparable {
 public:
  int vertex = -1;
  int texture = -1;
  int normal = -1;

  UnifiedVertex() = default;
  UnifiedVertex(int v, int t, int n) : vertex(v), texture(t), normal(n) {}
  UnifiedVertex& operator=(const UnifiedVertex& other) = default;

  // 1 when this one is greater, -1 when it is less, 0 when all three agree.
  int compare(const Comparable& other) const override;
};
