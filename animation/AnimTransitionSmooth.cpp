#include "animation/AnimTransition.h"

// Placeholder: no smoothed curves yet.
void AnimTransition::calcAutoSmoothPath(qrArrayClass<AnimTrackSegment*>&, int) { smoothCurves.count = 0; }
