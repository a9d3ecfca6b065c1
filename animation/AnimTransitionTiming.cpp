#include <algorithm>

#include "animation/AnimTransition.h"

// Placeholder: no easing, every element flies its window linearly.
void AnimTransition::calcEaseCurve(double, double, double) {}

void AnimTransition::calcEvalTimes(double frame, int k, double& t, double& p, double& a, double& v, bool fromProgress) {
  const double s = k < launchStart.count ? launchStart.data[k] : 0.0;
  const double e = k < launchEnd.count ? launchEnd.data[k] : 1.0;
  if (fromProgress) {
    t = s + p * (e - s);
  } else {
    t = (frame - frameStart + 1) / (frameCount + 1.0);
    p = e > s ? std::clamp((t - s) / (e - s), 0.0, 1.0) : 1.0;
  }
  a = p;
  v = p;
}
