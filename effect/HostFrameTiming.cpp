/*
 * Turns the host's integer times into fractional scene frames and spreads the passes of a blurred
 * frame over its shutter; the functions share no state.
 */
#include "effect/HostFrameTiming.h"

#include <algorithm>
#include <cmath>

HostFrameTiming ComputeHostFrameTiming(const PF_InData& in, A_long time) {
  HostFrameTiming timing;
  if (in.local_time_step == 0) return timing;
  const double step = double(in.local_time_step);
  timing.frame = double(time) / step;
  timing.count = double(in.total_time) / step;
  timing.rate = double(in.time_scale) / step;
  // A time_scale of 60000 with a step of 1001 gives 59.94, so the rate becomes 29.97 and frame 10
  // becomes frame 5.
  if (in.appl_id == PF_FourCC("PrMr") && std::fabs(timing.rate - 60.0) <= 1.0) {
    timing.frame *= 0.5;
    timing.count *= 0.5;
    timing.rate *= 0.5;
  }
  return timing;
}

int MotionBlurPassCount(int scenePasses) { return std::clamp(scenePasses, 1, 65535 / 255); }

A_long MotionBlurPassTime(A_long currentTime, A_long timeStep, int pass, int passes, double shutter, double phase) {
  const double n = double(std::max(1, passes));
  // With time 100, step 10, shutter 0.5 and phase 0, pass 2 of 4 falls at 102.5 and gives 102.
  return A_long(std::trunc(double(currentTime) + (double(pass) * shutter * (1.0 / n) + phase) * double(timeStep)));
}
