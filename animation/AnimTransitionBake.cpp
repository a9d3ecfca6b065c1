#include "animation/AnimTransition.h"

// Placeholder: nothing is baked yet.
void AnimTransition::calculateCache(qrArrayClass<AnimTrackSegment*>&, int, bool) { cacheDirty = false; }
