// When each element of a transition flies: its launch window, the ease
// curve over its progress and the times an element has at a frame.
#include <algorithm>
#include <climits>
#include <cmath>

#include "animation/AnimTransition.h"
#include "animation/PercentWindow.h"
#include "core/Diagnostics.h"
#include "core/Vector2.h"
#include "core/zRand.h"

namespace {

double clamp01(double x) { return x >= 1.0 ? 1.0 : x < 0.0 ? 0.0 : x; }

// The next draw of the generator restarted at `seed`.
double drawFrom(long seed) {
  zRand(seed);
  return zRand(0);
}

// The linear progress whose eased value is `eased`. The ease curve rises
// with its parameter in both x and y, so halving the parameter interval
// closes in on it, to the tolerance the forward lookup keeps.
double uneased(const Curve2& curve, double eased) {
  constexpr double kTolerance = 0.0001;
  const double target = clamp01(eased);
  double lo = 0.0, hi = 1.0;
  double u = target;  // the unchanged progress is the first guess
  Vector2 at = curve.evaluate(u, nullptr);
  for (int pass = 0; pass < 64 && std::fabs(at.y - target) > kTolerance && hi - lo > kTolerance; ++pass) {
    (at.y < target ? lo : hi) = u;
    u = 0.5 * (lo + hi);
    at = curve.evaluate(u, nullptr);
  }
  return at.x;
}

}  // namespace

void AnimTransition::calcLaunchWindow(int k, int position, int movingCount, LaunchClump& clump) {
  HV_CHECK(k >= 0 && k < launchStart.count && k < launchEnd.count, "launch window of an element without an entry");
  if (k < 0 || k >= launchStart.count || k >= launchEnd.count) return;
  const AnimSequenceParams& seq = sequenceParams;
  const int moving = std::max(movingCount, 1);
  const double n = std::max(frameCount + 1, 1);
  // An overlap outside 0 to 100 (from a file) would let the divisor below
  // reach zero; it is held at the nearest end.
  const double o = clamp01((100.0 - seq.overlap) * 0.01);
  const int stored = k < launchSlots.count ? launchSlots.data[k] : 0;
  const double slot = std::clamp(stored, 0, moving - 1);

  const double d = n / (moving * (1.0 - o) + o);
  const double g = o * d;
  double s = (d - g) * slot / n;
  double e = (d * (slot + 1) - slot * g) / n;

  // The seeds follow the position, so a bake repeats its gaps and clumps.
  if (seq.startGaps > 0.0) s = clamp01(s + (0.5 - drawFrom(position + 1000L) * seq.startGaps * 0.01) * g / n);
  if (seq.endGaps > 0.0) e = clamp01(e + (0.5 - drawFrom(position + 2000L) * seq.endGaps * 0.01) * g / n);
  if (seq.clumps > 1.0) {
    if (clump.counter < 1) {
      const double size = (0.75 + 0.5 * drawFrom(position + 100000L)) * seq.clumps;
      clump.counter = size >= INT_MAX ? INT_MAX : static_cast<int>(size);
      clump.start = s;
    } else {
      s = clump.start + (s - clump.start) * 0.25;
    }
    --clump.counter;
  }
  launchStart.data[k] = s;
  launchEnd.data[k] = e;
}

void AnimTransition::calcEaseCurve(double, double, double) {
  easeCurve.clearPoints();
  easeCurve.type = Curve2::kBezier;
  const AnimSequenceParams& seq = sequenceParams;
  if (!(seq.startEase > 0.0) && !(seq.endEase > 0.0)) return;
  double ei = seq.startEase * 0.0099;
  double eo = seq.endEase * 0.0099;
  // Eases that together pass the whole span would fold the curve back on
  // itself (progress running backwards and beyond 0 and 1); they share
  // the span instead, meeting with no middle part.
  if (ei + eo > 1.0) {
    const double share = 1.0 / (ei + eo);
    ei *= share;
    eo *= share;
  }
  const double am = seq.easeAmount * 0.0099;
  const double h = am <= 0.5 ? 0.33333 : am < 0.66666 ? 0.33333 - 0.5 * (am - 0.5) : 0.25;
  const double x0 = ei * am;
  const double x1 = 1.0 - eo * am;
  // Eases that squeeze the curve to no width give no curve: progress
  // stays linear rather than dividing by zero.
  if (std::fabs(x1 - x0) < 1e-9) return;
  const double s = 1.0 / (x1 - x0);
  const double yi = (ei - x0) * s;
  const double xm = 1.0 - eo;
  const double ym = (xm - x0) * s;
  const double m = xm - ei;
  const double c = std::fabs(m) >= 1e-5 ? (ym - yi) / m : 1.0;
  auto line = [&](double x) { return Vector2(x, c * x + (yi - c * ei)); };

  if (ei > 0.0) {
    easeCurve.appendPoint(Vector2(0.0, 0.0));
    easeCurve.appendPoint(Vector2(x0, 0.0));
    easeCurve.appendPoint(line(ei - (ei - x0) * h));
    easeCurve.appendPoint(Vector2(ei, yi));
  }
  if (m > 0.0) {
    if (ei == 0.0) easeCurve.appendPoint(Vector2(ei, yi));
    easeCurve.appendPoint(line(ei + m * 0.33333333));
    easeCurve.appendPoint(line(xm - m * 0.33333333));
    if (eo == 0.0) easeCurve.appendPoint(Vector2(xm, ym));
  }
  if (eo > 0.0) {
    easeCurve.appendPoint(Vector2(xm, ym));
    easeCurve.appendPoint(line(xm + (x1 - xm) * h));
    easeCurve.appendPoint(Vector2(x1, 1.0));
    easeCurve.appendPoint(Vector2(1.0, 1.0));
  }
}

void AnimTransition::calcEvalTimes(double frame, int k, double& t, double& p, double& a, double& v, bool fromProgress) {
  const bool eased = (sequenceParams.startEase > 0.0 || sequenceParams.endEase > 0.0) && easeCurve.points() >= 2;
  // An element without a window (never baked) flies over the whole transition.
  const double s = k >= 0 && k < launchStart.count ? launchStart.data[k] : 0.0;
  const double e = k >= 0 && k < launchEnd.count ? launchEnd.data[k] : 1.0;
  double time;
  if (fromProgress) {
    time = s + (e - s) * (eased ? uneased(easeCurve, p) : p);
  } else {
    time = (frame - frameStart + 1) / std::max(frameCount + 1.0, 1.0);
  }
  t = time;
  if (time <= s || time >= e) {
    p = a = v = time <= s ? 0.0 : 1.0;
    return;
  }
  p = e - s >= 1e-5 ? (time - s) / (e - s) : 0.0;
  if (eased) p = clamp01(easeCurve.evaluateX(p, nullptr).y);
  a = percentWindowFraction(p, pathAction.startTime, pathAction.endTime);
  v = percentWindowFraction(p, transVis.startTime, transVis.endTime);
}
