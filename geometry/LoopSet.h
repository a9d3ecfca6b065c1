#pragma once

#include "core/Vector2.h"
#include "core/qrArrayClass.h"

class PolyShape2;

// A plain list of point loops (closing edge implied), copied out of a
// PolyShape2 to be rebuilt and written back: the working form of spike
// removal.
class LoopSet {
 public:
  qrArrayClass<qrArrayClass<Vector2>> loops;

  LoopSet() = default;
  explicit LoopSet(const PolyShape2& shape) { DoImport(shape); }

  int DoImport(const PolyShape2& shape);
  // Resets the shape and adds every loop, each point's second vector the
  // outward normal of its corner's mean direction.
  int DoExport(PolyShape2& shape) const;
  int filter(double minDistance, int keepCorners);
};

// 1 when the loop has a spike tip at point k (the pair k, k + 1 nearly
// coincident, the loop turning left there within the angle whose cosine is
// cosLimit), else 0; with p1 and p2 also the ends of the blunted tip.
int isSpike(qrArrayClass<Vector2>& loop, qrArrayClass<int>& marks, int k, double cosLimit, double pullBack, Vector2* p1,
            Vector2* p2);
