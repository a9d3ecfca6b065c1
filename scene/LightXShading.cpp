// What a light tells the software renderer's material shading per sample.
#include <cmath>

#include "geometry/xfmNormal.h"
#include "scene/LightX.h"
#include "scene/ShadowMap.h"

namespace {

// Points nearer the light than this count as this far under inverse-square
// falloff, so that the term stays finite.
constexpr double kMinSquaredDistance = 1e-10;

// trunc(v) (towards zero) when that is a cell of a map `size` cells wide;
// -1 (outside) for anything else, not-a-number included.
int cellIndex(double v, int size) {
  if (!(v > -1.0) || !(v < static_cast<double>(size))) return -1;
  return static_cast<int>(v);
}

}  // namespace

int LightX::preprocessRender(int) {
  const Matrix4 placed = worldMatrix();
  if (lightType == DIRECTIONAL || lightType == SPOT)
    lightDirection = unit(xfmNormal(inverse(placed), Vector3(0.0, 0.0, 1.0)));
  renderPosition = placed.origin();
  renderPlacement = true;
  return 0;
}

double LightX::attenuation(const Vector3& point, const Vector3& position) const {
  if (falloffType == NONE) return intensity;
  const double d = ::distance(position, point);
  switch (falloffType) {
    case ABRUPT: return d > falloffDistance ? 0.0 : intensity;
    case LINEAR:
      if (d > falloffDistance) return 0.0;
      // Here d is at most the falloff distance: a zero distance means the
      // point sits on the light.
      return falloffDistance > 0.0 ? (1.0 - d / falloffDistance) * intensity : intensity;
    case INVERSE_SQUARE: {
      const double d2 = d * d;
      // A point on the light itself has no direction to be lit from.
      if (!(d2 > 0.0)) return 0.0;
      return intensity / std::fmax(d2, kMinSquaredDistance);
    }
    default: return intensity;
  }
}

bool LightX::incoming(const Vector3& point, bool specular, double* k, Vector3* towards) {
  // Ambient light is the material shading's own business.
  if (lightType == AMBIENT) return false;
  const Vector3 position = renderPlacement ? renderPosition : worldMatrix().origin();
  *k = attenuation(point, position);
  if (!(*k > 0.0)) return false;
  switch (lightType) {
    case DIRECTIONAL: *towards = lightDirection; return true;
    case SPOT: {
      const double c = -dot(lightDirection, unit(point - position));
      if (c < spotOuterCos) return false;
      if (c < spotInnerCos) {
        // Between the cones: a smooth step from 1 at the inner edge to 0 at
        // the outer one. Here outer < c < inner, so the cones differ.
        const double t = 1.0 - (c - spotInnerCos) / (spotOuterCos - spotInnerCos);
        *k *= 3.0 * t * t - 2.0 * t * t * t;
      }
      *towards = specular ? lightDirection : unit(position - point);
      return true;
    }
    default: *towards = unit(position - point); return true;
  }
}

float LightX::diffuseIllumination(const Vector3& point, const Vector3& normal) {
  double k = 0.0;
  Vector3 towards;
  if (!incoming(point, false, &k, &towards)) return 0.0f;
  const float facing = static_cast<float>(dot(normal, towards));
  const float lit = static_cast<float>(facing * k);
  return lit > 0.0f ? lit : 0.0f;
}

Color LightX::specularIllumination(const Vector3& eyePoint, const Vector3& point, const Vector3& normal,
                                   double exponent, const Color* tint) {
  const Color none(0.0f, 0.0f, 0.0f, 0.0f);
  double k = 0.0;
  Vector3 towards;
  if (!incoming(point, true, &k, &towards)) return none;
  const Vector3 view = unit(eyePoint - point);
  const Vector3 half = unit(view + towards);
  const double h = dot(half, unit(normal));
  if (!(h > 0.0)) return none;
  // h / (e - e h + h) approximates h to the power e.
  const double denominator = exponent - exponent * h + h;
  if (!(denominator > 0.0)) return none;
  const float s = static_cast<float>(h / denominator * k);
  const Color& c = tint ? *tint : color;
  return Color(c.r * s, c.g * s, c.b * s, c.a * s);
}

float LightX::shadowFactor(const Vector3& point) {
  if (!shadowMap) return 1.0f;
  const Vector3 q = shadowMap->getMatrix() * point;
  const double depth = -q.z;
  const int w = shadowMap->width(), h = shadowMap->height();
  if (w <= 0 || h <= 0) return 1.0f;
  double fx, fy;
  if (lightType == DIRECTIONAL) {
    double xmin, ymin, zmin, xmax, ymax, zmax;
    shadowMap->getBBox(&xmin, &ymin, &zmin, &xmax, &ymax, &zmax);
    // A box without extent covers nothing: no shadow can be looked up.
    if (!(xmax - xmin > 0.0) || !(ymax - ymin > 0.0)) return 1.0f;
    fx = (q.x - xmin) / (xmax - xmin) * w + 0.5;
    fy = (q.y - ymin) / (ymax - ymin) * h + 0.5;
  } else {
    double s = shadowMap->getProjectionScale();
    if (depth > 0.001) s /= depth;
    fx = w * q.x * s + w * 0.5 + 0.5;
    fy = h * q.y * s + h * 0.5 + 0.5;
  }
  const int ix = cellIndex(fx, w), iy = cellIndex(fy, h);
  if (ix < 0 || iy < 0) return 1.0f;
  double f = shadowMap->shadowFactor(ix, iy, depth);
  if (f < 1.0) f = 1.0 - (1.0 - f) * shadowDarkness;
  return static_cast<float>(f);
}
