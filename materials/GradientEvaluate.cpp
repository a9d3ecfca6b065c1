// The colour and opacity of a gradient at a position along its ramp.
#include <cmath>

#include "core/Vector3.h"
#include "materials/Gradient.h"
#include "materials/PixelTypes.h"

namespace {

constexpr double kFull = 65535.0;

// Into [0, 1] by whole steps: 1 itself stays 1, -1 becomes 0.
double wrapUnit(double x) {
  if (x > 1.0) return x - std::ceil(x - 1.0);
  if (x < 0.0) return x + std::ceil(-x);
  return x;
}

struct Triple {
  double c[3];
};

Triple rgbOf(const qrColor& q) { return {{double(q.R()), double(q.G()), double(q.B())}}; }
Triple hsvOf(const qrColor& q) { return {{double(q.H()), double(q.S()), double(q.V())}}; }

Triple average(const Triple& a, const Triple& b) {
  return {{(a.c[0] + b.c[0]) / 2, (a.c[1] + b.c[1]) / 2, (a.c[2] + b.c[2]) / 2}};
}

unsigned short component(double start, double end, double w) {
  const double v = std::trunc(start * (1.0 - w) + end * w);
  return static_cast<unsigned short>(v <= 0.0 ? 0.0 : v >= kFull ? kFull : v);
}

}  // namespace

double Gradient::MapPosition(double t, double offset, int mode) {
  switch (mode) {
    case kRepeat: {
      const double s = t - offset;
      // trunc rounds towards zero, so a negative s leaves a negative fraction that needs one step
      // up: t 0.2 with offset 0.5 gives -0.3, then 0.7. A whole negative s gives 1, a whole
      // positive one 0.
      double f = s - std::trunc(s);
      if (s < 0.0) f += 1.0;
      return f;
    }
    case kMirror: {
      const double s = t - offset;
      const double i = std::trunc(s);
      // Every other step runs backwards: s = 1.25 gives 0.25, turned into 0.75 below, while s =
      // -1.25 gives 0.75 and keeps it. Between -1 and 0, f is already the mirrored -s, and i is a
      // zero that passes the i >= 0 test.
      double f = s >= 0.0 ? s - i : s >= -1.0 ? -s : (s - i) + 1.0;
      const bool odd = std::fmod(i, 2.0) != 0.0;
      if ((i >= 0.0 && odd) || (i < 0.0 && !odd)) f = 1.0 - f;
      return f;
    }
    case kClampWrap:
    case kBlackWrap:
      // Positions off the ramp move to its nearer end before the offset is applied: t = 1.5 with
      // offset 0.25 gives 0.75, the same as t = 1.
      if (t > 1.0) return wrapUnit(1.0 - offset);
      if (t < 0.0) return wrapUnit(-offset);
      return wrapUnit(t - offset);
    default: return t;
  }
}

// Needs stops sorted by position, as the end tests look only at the first and last. Within a
// segment, each half blends between an end colour and a middle colour.
qrColor Gradient::colorAt(const StopList& stops, double t, int interp, int* index) const {
  auto report = [&](int i) {
    if (index) *index = i;
  };
  const int n = stops.count;
  if (n == 0) {
    report(kNoStops);
    return qrColor(65535, 65535, 65535, qrColor::eRGB);
  }
  if (t <= stops.data[0].position) {
    report(kBeforeFirst);
    return stops.data[0].color;
  }
  if (t >= stops.data[n - 1].position) {
    report(n + kAfterLastOffset);
    return stops.data[n - 1].color;
  }
  // The segment test below is strict at both ends, so a t on an inner stop has to be caught here;
  // of several stops at one position the first wins.
  for (int i = 0; i < n; ++i) {
    if (t == stops.data[i].position) {
      report(i);
      return stops.data[i].color;
    }
  }
  for (int i = 0; i + 1 < n; ++i) {
    const ColorStop& s0 = stops.data[i];
    const ColorStop& s1 = stops.data[i + 1];
    if (!(s0.position < t && t < s1.position)) continue;
    const double u = (t - s0.position) / (s1.position - s0.position);
    // smoothness mixes the linear share with a cubic one: u = 0.25 gives 0.25 at smoothness 0 and
    // 0.15625 at 1.
    const double w = u * (1.0 - smoothness) + (3.0 * u * u - 2.0 * u * u * u) * smoothness;
    const double m = s0.midPoint;
    // The guards avoid dividing by zero. With m = 0 the second half covers the whole segment, with
    // m = 1 the first one does.
    const double a = m == 0.0 ? 0.0 : 1.0 / m;
    const double b = m == 1.0 ? 1.0 : 1.0 / (1.0 - m);
    report(m > t ? i : n > 2 ? i + 1 : 2);
    const bool hsv = interp == kInterpHSV || interp == kInterpColorWheel;
    const Triple c0 = hsv ? hsvOf(s0.color) : rgbOf(s0.color);
    const Triple c1 = hsv ? hsvOf(s1.color) : rgbOf(s1.color);
    Triple mid = average(c0, c1);
    if (interp == kInterpSpecialRGB) {
      // The RGB average keeps its hue and saturation but takes the stops'
      // average value, so that a segment does not dim through its middle.
      const qrColor avg(component(mid.c[0], 0, 0), component(mid.c[1], 0, 0), component(mid.c[2], 0, 0), qrColor::eRGB);
      const double value = (double(s0.color.V()) + double(s1.color.V())) / 2;
      const qrColor brightened(avg.H(), avg.S(), component(value, 0, 0), qrColor::eHSV);
      mid = rgbOf(brightened);
    }
    const Triple* from = &c0;
    const Triple* to = &mid;
    double k = w * a;
    // Past the mid-point the blend restarts from the middle colour: with m = 0.25 and w = 0.5, k
    // is 0.25 / 0.75, a third of the way to c1.
    if (m < w) {
      from = &mid;
      to = &c1;
      k = b * (w - m);
    }
    const unsigned short x = component(from->c[0], to->c[0], k);
    const unsigned short y = component(from->c[1], to->c[1], k);
    const unsigned short z = component(from->c[2], to->c[2], k);
    return hsv ? qrColor(x, y, z, qrColor::eHSV) : qrColor(x, y, z, qrColor::eRGB);
  }
  return qrColor(0, 0, 0, qrColor::eRGB);
}

qrColor Gradient::Evaluate(StopList& stops, double t, bool plainRGB, double offset, int mode, int* index) {
  if (mode == kBlackWrap && (t < 0.0 || t > 1.0)) {
    if (index) *index = t < 0.0 ? kBeforeFirst : stops.count + kAfterLastOffset;
    return qrColor(0, 0, 0, qrColor::eRGB);
  }
  return colorAt(stops, MapPosition(t, offset, mode), plainRGB ? kInterpRGB : interpType, index);
}

void Gradient::Evaluate(double t, qrColor& color, double& opacity, double offset, int mode, int*, int*) {
  color = Evaluate(colorStops, t, false, offset, mode, nullptr);
  // Opacity sits in the red component, so it is blended as plain RGB whatever interpType says.
  opacity = Evaluate(opacityStops, t, true, offset, mode, nullptr).R() / kFull;
}

void Gradient::Evaluate(double t, RGBA8Bit& out, double offset, int mode, int* colorIndex, int* opacityIndex) {
  const qrColor c = Evaluate(colorStops, t, false, offset, mode, colorIndex);
  const qrColor o = Evaluate(opacityStops, t, true, offset, mode, opacityIndex);
  out.r = static_cast<unsigned char>(c.R() * (1.0 / 257.0));
  out.g = static_cast<unsigned char>(c.G() * (1.0 / 257.0));
  out.b = static_cast<unsigned char>(c.B() * (1.0 / 257.0));
  out.a = static_cast<unsigned char>(o.R() * (1.0 / 257.0));
}

void Gradient::Evaluate(double t, unsigned char& opacity, double offset, int mode, int* index) {
  opacity = static_cast<unsigned char>(Evaluate(opacityStops, t, true, offset, mode, index).R() * (1.0 / 257.0));
}

double Gradient::GetRadialCoord(double x, double y) {
  const Vector3 d = unit(Vector3(x, y, 0.0));
  const double c = -d.y;
  constexpr double kDegrees = 57.2957786667;
  // These tests give exact results on the axes and also catch a c that rounding took just past 1
  // or -1, where acos would return NaN.
  if (std::fabs(1.0 - c) < 1e-8) return 0.0;
  if (std::fabs(-1.0 - c) < 1e-8) return 180.0;
  if (std::fabs(c) < 1e-8) return x >= 0.0 ? 90.0 : 270.0;
  // acos covers only 0 to 180 degrees, so the sign of x picks the side: (1, 1) gives 135 and (-1,
  // 1) gives 225.
  const double angle = std::acos(c) * kDegrees;
  return x >= 0.0 ? angle : 360.0 - angle;
}
