// Empties a list of name tags and lets go of every reference it held.
//
// Setting the count alone would leave the slots past it holding their
// entries, which keeps names registered and, in an undo snapshot, would
// outlive the registry they point into.
#pragma once

#include "core/NameTag.h"
#include "core/qrArrayClass.h"

inline void releaseTags(qrArrayClass<NameTag>& tags) {
  for (int i = 0; i < tags.capacity; ++i) tags.data[i] = NameTag();
  tags.count = 0;
}
