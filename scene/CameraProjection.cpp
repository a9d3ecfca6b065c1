// The camera's projection matrices, render window and pick rays.
//
// The camera's own divisors (lens, aperture, aspect, ortho width, clip range)
// are kept positive by its setters; the view's values passed in by callers
// fall back to neutral ones when they are not positive.
#include <climits>
#include <cmath>
#include <cstdlib>

#include "scene/Camera.h"

namespace {

// NaN fails the comparison, so NaN, infinity, zero and negative values all give the fallback.
double positiveOr(double value, double fallback) { return value > 0.0 && std::isfinite(value) ? value : fallback; }

}  // namespace

// The result is negative: it is the x of the left edge on the near plane. Aperture 36, lens 50,
// near clip 1 and no border give 36 / -100 = -0.36.
double Camera::nearHalfWidth(double border) const {
  if (projectionType == ORTHOGRAPHIC) return -(1.0 + border) * orthoWidth / 2.0;
  return (1.0 + border) * aperture * nearClip / (-2.0 * lens);
}

// Expects the negative half sizes that come from nearHalfWidth, so hw is the left edge and -hw the
// right. With hw = -1, an offsetX of 0.5 gives l = 0 and r = 2, a shift by half the width.
Matrix4 Camera::projection(double hw, double hh, double offsetX, double offsetY, double* extents) const {
  // The frustum moves sideways by the offsets times its width and height.
  const double l = hw - 2.0 * hw * offsetX, r = -hw - 2.0 * hw * offsetX;
  const double b = hh - 2.0 * hh * offsetY, t = -hh - 2.0 * hh * offsetY;
  if (extents) {
    extents[0] = l;
    extents[1] = r;
    extents[2] = t;
    extents[3] = b;
  }
  const double n = nearClip, f = farClip;
  Matrix4 m = Matrix4::zero();
  // Both branches map z = -n to -1 and z = -f to 1.
  if (projectionType == ORTHOGRAPHIC) {
    m.m[0][0] = 2.0 / (r - l);
    m.m[1][1] = 2.0 / (t - b);
    m.m[2][2] = -2.0 / (f - n);
    m.m[3][0] = -(r + l) / (r - l);
    m.m[3][1] = -(t + b) / (t - b);
    m.m[3][2] = -(f + n) / (f - n);
    m.m[3][3] = 1.0;
  } else {
    m.m[0][0] = 2.0 * n / (r - l);
    m.m[1][1] = 2.0 * n / (t - b);
    m.m[2][0] = (r + l) / (r - l);
    m.m[2][1] = (t + b) / (t - b);
    m.m[2][2] = -(f + n) / (f - n);
    // This makes w equal to -z, so the later divide shrinks things with distance.
    m.m[2][3] = -1.0;
    m.m[3][2] = -2.0 * f * n / (f - n);
  }
  return m;
}

namespace {

void report(const double* extents, double* left, double* right, double* top, double* bottom) {
  // Only left is tested: a caller that passes it must pass the other three as well.
  if (!left) return;
  *left = extents[0];
  *right = extents[1];
  *top = extents[2];
  *bottom = extents[3];
}

}  // namespace

Matrix4 Camera::projectionMatrix1(double pixelAspect, double offsetX, double offsetY, double viewAspect, double* left,
                                  double* right, double* top, double* bottom) {
  const double pa = positiveOr(pixelAspect, 1.0);
  // A camera wider than the view enlarges both half sizes, since hh follows hw: aspects 2 and 1
  // give k = 2. A zero, negative or NaN view aspect leaves k at 1.
  const double k = viewAspect > 0.0 && aspectRatio > viewAspect ? aspectRatio / viewAspect : 1.0;
  const double hw = nearHalfWidth(underScanBorder) * k;
  const double hh = hw / (pa * aspectRatio);
  double extents[4];
  const Matrix4 m = projection(hw, hh, offsetX, offsetY, extents);
  report(extents, left, right, top, bottom);
  return m;
}

Matrix4 Camera::projectionMatrix2(double pixelAspect, double viewAspect, double offsetX, double offsetY, double* left,
                                  double* right, double* top, double* bottom) {
  const double pa = positiveOr(pixelAspect, 1.0);
  const double va = positiveOr(viewAspect, aspectRatio);
  const double w0 = nearHalfWidth(underScanBorder);
  double hw = w0, hh = w0 / (va * pa);
  // Either way hw / hh is va * pa; here the pixel aspect widens the frustum instead of lowering
  // it. For w0 = -0.3, va = 1.5 and pa = 2, the half sizes go from 0.3 by 0.1 to 0.6 by 0.2.
  if (projectionType != ORTHOGRAPHIC && (aspectRatio <= va || std::fabs(aspectRatio - va) <= 0.001)) {
    hw = w0 * pa;
    hh = w0 / va;
  }
  double extents[4];
  const Matrix4 m = projection(hw, hh, offsetX, offsetY, extents);
  report(extents, left, right, top, bottom);
  return m;
}

// Nothing is written through the four trailing pointers.
Matrix4 Camera::projectionMatrix3(double pixelAspect, double viewAspect, double offsetX, double offsetY, double*,
                                  double*, double*, double*) {
  const double pa = positiveOr(pixelAspect, 1.0);
  const double va = positiveOr(viewAspect, aspectRatio);
  const double w0 = nearHalfWidth(underScanBorder);
  double hw = w0, hh = w0 / (va * pa);
  if (projectionType != ORTHOGRAPHIC) {
    hw = hh * aspectRatio;
  } else if (va < aspectRatio) {
    // Keeps the camera's own height and crops the width: w0 = -10, aspect 2, va = 1 and pa = 1
    // give -5 for both.
    hh = w0 / (aspectRatio * pa);
    hw = va * hh * pa;
  }
  return projection(hw, hh, offsetX, offsetY, nullptr);
}

Matrix4 Camera::renderProjectionMatrix(double aspect) {
  // The underscan border and offsets are left out of this matrix.
  const double hw = nearHalfWidth(0.0);
  return projection(hw, hw / positiveOr(aspect, aspectRatio), 0.0, 0.0, nullptr);
}

void Camera::getRenderWindow(const VWindow& view, double aspect, VWindow* out) const {
  *out = VWindow();
  // Widened before subtracting, as the difference of two ints can overflow; reversed corners count
  // the same.
  const long long wide = std::llabs(static_cast<long long>(view.x1) - view.x0);
  const long long high = std::llabs(static_cast<long long>(view.y1) - view.y0);
  // An empty view or a shapeless frame has no window to fit.
  if (wide == 0 || high == 0 || wide > INT_MAX || high > INT_MAX || !(aspect > 0.0) || !std::isfinite(aspect)) return;
  const int w = static_cast<int>(wide), h = static_cast<int>(high);
  const double a = static_cast<double>(w) / h;
  if (a > aspect) {
    // Here aspect * h is below w, so the cast fits an int. A 200 by 100 view at aspect 1 gives p =
    // 50 and columns 50 to 149, both included.
    const int p = (w - static_cast<int>(aspect * h)) / 2;
    *out = VWindow{p, w - p - 1, view.y0, view.y1};
  } else if (a < aspect) {
    const int p = (h - static_cast<int>(w / aspect)) / 2;
    *out = VWindow{view.x0, view.x1, p, h - p - 1};
  } else {
    return;
  }
  // The border is a share of the whole view, split over two sides: 0.1 of 200 takes 10 from each.
  if (underScanBorder > 0.0) {
    // A border wider than the view shrinks it to nothing, no further.
    const int ix = static_cast<int>(std::fmin(w * underScanBorder, w)) / 2;
    const int iy = static_cast<int>(std::fmin(h * underScanBorder, h)) / 2;
    out->x0 += ix;
    out->x1 -= ix;
    out->y0 += iy;
    out->y1 -= iy;
  }
}

Ray Camera::rayCamera(double u, double v) {
  if (projectionType == ORTHOGRAPHIC) {
    double left, right, bottom, top;
    getOrthoWindow(&left, &right, &bottom, &top);
    const double x = (1.0 - u) * left + u * right, y = (1.0 - v) * bottom + v * top;
    return Ray(Vector3(x, y, -nearClip), Vector3(x, y, -farClip));
  }
  // The half width grows with depth and is negative, so u = 0 is the left edge and u = 1 the
  // right.
  auto at = [&](double depth) {
    const double hw = aperture * depth / (-2.0 * lens), hh = hw / aspectRatio;
    return Vector3(hw * (1.0 - u) - hw * u, hh * (1.0 - v) - hh * v, -depth);
  };
  return Ray(at(nearClip), at(farClip));
}

Ray Camera::ray(double u, double v) {
  // Both end points are transformed, so the world ray still runs from the near to the far clip
  // plane.
  const Ray local = rayCamera(u, v);
  const Matrix4& m = worldMatrix();
  return Ray(m * local.p0, m * local.p1);
}
