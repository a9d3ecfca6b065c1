/*
 * Orders corner keys by vertex, then texture, then normal: the first unequal index decides, so (2,
 * 9, 9) precedes (3, 0, 0).
 */
#include "geometry/UnifiedVertex.h"

int UnifiedVertex::compare(const Comparable& other) const {
  const UnifiedVertex& o = static_cast<const UnifiedVertex&>(other);
  const int mine[3] = {vertex, texture, normal};
  const int theirs[3] = {o.vertex, o.texture, o.normal};
  for (int k = 0; k < 3; ++k) {
    if (mine[k] > theirs[k]) return 1;
    if (mine[k] < theirs[k]) return -1;
  }
  return 0;
}
