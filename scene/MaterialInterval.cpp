/*
 * Compares two pieces by their ends alone; a difference of exactly kTolerance still matches.
 */
#include "scene/MaterialInterval.h"

#include <cmath>

bool MaterialInterval::equivTest(const MaterialInterval& other) const {
  return std::fabs(start - other.start) <= kTolerance && std::fabs(end - other.end) <= kTolerance;
}
