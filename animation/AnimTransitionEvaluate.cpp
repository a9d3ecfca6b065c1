#include "animation/AnimTransition.h"

// Placeholder: elements stay where they are.
void AnimTransition::evaluate(double, bool) {}

Transform AnimTransition::calcFinalTransform(double frame, AnimElementCache* elem, int index, bool useStart,
                                             bool applyVisibility) {
  return AnimTrackSegment::calcFinalTransform(frame, elem, index, useStart, applyVisibility);
}

Transform AnimTransition::calculate(AnimPath&, SmoothCurve&, double, Vector3*, Vector3*, bool, double, bool, int, int,
                                    bool, Transform*) {
  return Transform();
}
