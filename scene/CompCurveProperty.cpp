/*
 * Edits a list of material intervals that share their ends, so that each change to one end is
 * matched in its neighbour and the list keeps covering 0 to 1. The list has to hold its one full
 * interval from a reset first: on an empty list, inserting and splitting change nothing.
 * Rebuilding then goes from left to right, each stored interval cutting its piece off the front of
 * what remains.
 */
#include "scene/CompCurveProperty.h"

#include <cmath>

namespace {

bool near(double a, double b) { return std::fabs(a - b) <= MaterialInterval::kTolerance; }

}  // namespace

void CompCurveProperty::reset() {
  resetButKeepElementID();
  curve = 0;
}

void CompCurveProperty::resetButKeepElementID() {
  intervals = qrArrayClass<MaterialInterval>();
  intervals.add(MaterialInterval());
}

void CompCurveProperty::insert(const MaterialInterval& m) {
  // Lines that do not continue the list read so far would leave a gap or an
  // overlap: they change nothing, so the intervals always tile 0 to 1.
  for (int k = 0; k < intervals.count; ++k) {
    MaterialInterval& at = intervals.data[k];
    if (near(at.start, m.start) && near(at.end, m.end)) {
      at.mtlIdx = m.mtlIdx;
      return;
    }
    // Only the first stored interval may start at 0. Storing 0 to 0.3 over a fresh 0 to 1 leaves 0
    // to 0.3 and 0.3 to 1.
    if (k == 0 && m.start <= MaterialInterval::kTolerance) {
      if (m.end >= at.end) return;
      const MaterialInterval piece(at.start, m.end, m.mtlIdx);
      at.start = m.end;
      intervals.insert(piece, -1);  // at the front
      return;
    }
    if (near(at.end, m.start)) {
      if (k == intervals.count - 1) return;
      MaterialInterval& next = intervals.data[k + 1];
      if (near(next.end, m.end)) {
        next.mtlIdx = m.mtlIdx;
      } else if (next.end > m.end) {
        const MaterialInterval piece(at.end, m.end, m.mtlIdx);
        // The neighbour is trimmed before the insert, which shifts the elements this reference
        // points into.
        next.start = m.end;
        intervals.insert(piece, k);  // right after interval k
      }
      return;
    }
  }
}

int CompCurveProperty::addSplitPoint(double t) {
  for (int k = 0; k < intervals.count; ++k) {
    MaterialInterval& at = intervals.data[k];
    if (at.start < t && t < at.end) {
      const MaterialInterval rest(t, at.end, at.mtlIdx);
      at.end = t;
      intervals.insert(rest, k);  // right after interval k
      return 0;
    }
  }
  return -1;
}

void CompCurveProperty::modifySplitPoint(int i, double t, int mtlIdx) {
  if (i < 0 || i > intervals.count - 2) return;
  MaterialInterval& a = intervals.data[i];
  MaterialInterval& b = intervals.data[i + 1];
  if (a.start <= t && t <= b.end) {
    a.end = t;
    b.start = t;
    return;
  }
  // Beyond both neighbours the point is removed and added anew. With splits at 0.3 and 0.6, moving
  // split 0 to 0.8 first joins 0 to 0.6, then splits 0.6 to 1, so the point becomes split 1.
  b.start = a.start;
  if (mtlIdx >= 0) b.mtlIdx = mtlIdx;
  intervals.del(i, 1, false);
  addSplitPoint(t);
}

int CompCurveProperty::deleteSplitPoint(int i, int mtlIdx) {
  if (i < 0 || i > intervals.count - 2) return -1;
  MaterialInterval& a = intervals.data[i];
  const MaterialInterval& b = intervals.data[i + 1];
  if (mtlIdx < 0 && a.mtlIdx != b.mtlIdx) return -1;
  a.end = b.end;
  if (mtlIdx >= 0) a.mtlIdx = mtlIdx;
  intervals.del(i + 1, 1, false);
  return 0;
}

bool CompCurveProperty::canModifySplitPoint(int i, double* t) const {
  if (i > intervals.count - 2) return false;
  if (i >= 0) {
    const MaterialInterval& a = intervals.data[i];
    const MaterialInterval& b = intervals.data[i + 1];
    if (a.start <= *t && *t <= b.end) {
      // The gap is kept from the outer ends: between 0 and 0.6 the point may stand from 0.003 to
      // 0.597.
      if (a.start + kSplitGap > *t || *t > b.end - kSplitGap) {
        *t = a.end;
        return false;
      }
      return true;
    }
  }
  // A new point, or one dragged past its neighbours, is tested against the interval it would
  // split.
  for (int k = 0; k < intervals.count; ++k) {
    const MaterialInterval& at = intervals.data[k];
    if (*t == at.start || *t == at.end) return false;
    if (at.start < *t && *t < at.end) return !(*t - at.start < kSplitGap || at.end - *t < kSplitGap);
  }
  return true;
}

// The comparison is exact, so t must be a stored end, not a recomputed one.
int CompCurveProperty::getSplitPointInterval(double t) const {
  for (int k = 0; k + 1 < intervals.count; ++k)
    if (intervals.data[k].end == t) return k;
  return -1;
}

bool CompCurveProperty::equivTest(const CompCurveProperty& other) const {
  if (intervals.count != other.intervals.count) return false;
  for (int k = 0; k < intervals.count; ++k)
    if (!intervals.data[k].equivTest(other.intervals.data[k])) return false;
  return true;
}
