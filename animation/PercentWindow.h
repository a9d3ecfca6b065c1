// A record's own fraction within its percent window of a segment: 0 up to
// start/100, 1 from end/100, linear between. A window without width jumps
// from 0 to 1 at its start instead of dividing by zero.
#pragma once

inline double percentWindowFraction(double t, double startPercent, double endPercent) {
  const double s = startPercent / 100.0;
  const double e = endPercent / 100.0;
  if (t <= s) return 0.0;
  if (t >= e) return 1.0;
  return (t - s) / (e - s);
}
