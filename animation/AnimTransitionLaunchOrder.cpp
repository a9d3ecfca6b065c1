#include "animation/AnimElementCache.h"
#include "animation/AnimTransition.h"

// Placeholder: every element in the order it was made.
void AnimTransition::calcLaunchOrder() {
  launchOrder.count = 0;
  for (int i = 0; i < elems.count; ++i) launchOrder.add(i);
}

void AnimTransition::clearLaunchOrder() { launchOrder.count = 0; }

void AnimTransition::reverseLaunchOrder() {}
