// The host's time as scene frames, and the times of motion-blur passes.
#pragma once

#include "platform/hostapi/PF_InData.h"

struct HostFrameTiming {
  double frame = 0.0;
  double count = 0.0;
  double rate = 30.0;
};

// frame = time / local_time_step, count = total_time / local_time_step,
// rate = time_scale / local_time_step; frame 0 of 0 at 30 without a local
// time step. On 'PrMr' a rate within 1 of 60 is a field rate: all halve.
HostFrameTiming ComputeHostFrameTiming(const PF_InData& in, A_long time);

// The passes a motion-blurred frame averages: at least 1, and no more than
// the accumulation buffer's 16-bit sums can add up exactly (257 x 255).
int MotionBlurPassCount(int scenePasses);

// The host time of pass i of n: trunc(current + (i * s / n + f) * time_step),
// s the shutter angle and f the phase as fractions of a frame.
A_long MotionBlurPassTime(A_long currentTime, A_long timeStep, int pass, int passes, double shutter, double phase);
