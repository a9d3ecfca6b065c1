// CompCurveProperty: the material intervals of one outline curve of a bevel
// profile. The intervals tile 0 to 1 in order; split point i is where
// interval i ends and i + 1 begins. The profile editor adds, drags and
// removes split points through it; the mesh builder reads the intervals.
#pragma once

#include "core/qrArrayClass.h"
#include "scene/MaterialInterval.h"

class CompCurveProperty {
 public:
  // How near a split point may come to another or to a curve end.
  static constexpr double kSplitGap = 0.003;

  int curve = -1;
  qrArrayClass<MaterialInterval> intervals;

  CompCurveProperty() = default;
  CompCurveProperty(int c, const qrArrayClass<MaterialInterval>& list) : curve(c), intervals(list) {}

  // One interval 0 to 1 in slot 0; reset also makes the curve 0.
  void reset();
  void resetButKeepElementID();
  // Merges a stored interval into the list (the lines saveState writes read
  // back into the same list).
  void insert(const MaterialInterval& interval);
  // Splits the interval that holds t strictly inside: 0, or -1.
  int addSplitPoint(double t);
  // Moves split point i to t, jumping over a neighbour when t lies beyond.
  void modifySplitPoint(int i, double t, int mtlIdx);
  // Merges interval i + 1 into i: 0, or -1 for no such split point or two
  // slots that differ while no slot (mtlIdx below 0) is given.
  int deleteSplitPoint(int i, int mtlIdx);
  // Whether split point i (a new one for i below 0) may stand at *t; some
  // refusals set *t back to the split point's position.
  bool canModifySplitPoint(int i, double* t) const;
  // The first interval but the last that ends exactly at t, or -1.
  int getSplitPointInterval(double t) const;
  // Same number of intervals, each at the same place within 0.001.
  bool equivTest(const CompCurveProperty& other) const;
};
