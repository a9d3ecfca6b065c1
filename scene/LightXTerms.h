// The light terms a render's shading asks per sample, made in the body of
// the function that asks them (see HALVOREN_LIGHT_TERM in LightX.h): the
// shadow lookup through a map's projection, the light arriving at a point
// and the diffuse and specular terms. Each value comes from the same
// operations in the same order wherever it is made.
#pragma once

#include <cmath>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "scene/LightX.h"
#include "scene/ShadowMap.h"

namespace lightterms {

// Points nearer the light than this count as this far under inverse-square
// falloff, so that the term stays finite.
constexpr double kMinSquaredDistance = 1e-10;

// trunc(v) (towards zero) when that is a cell of a map `size` cells wide;
// -1 (outside) for anything else, not-a-number included.
inline int cellIndex(double v, double size) {
  if (!(v > -1.0) || !(v < size)) return -1;
  return static_cast<int>(v);
}

}  // namespace lightterms

inline double LightX::attenuation(const Vector3& point, const Vector3& position) const {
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
      return intensity / std::fmax(d2, lightterms::kMinSquaredDistance);
    }
    default: return intensity;
  }
}

inline bool LightX::arriving(const RenderState& state, const Vector3& point, Arrival* arrival) const {
  // Ambient light is the material shading's own business.
  if (lightType == AMBIENT) return false;
  const Vector3& position = state.position;
  double& k = arrival->k;
  k = attenuation(point, position);
  if (!(k > 0.0)) return false;
  switch (lightType) {
    case DIRECTIONAL: arrival->diffuseTowards = arrival->specularTowards = state.direction; return true;
    case SPOT: {
      double length = 0.0;
      const Vector3 away = unit(point - position, &length);
      const double c = -dot(state.direction, away);
      if (c < spotOuterCos) return false;
      if (c < spotInnerCos) {
        // Between the cones: a smooth step from 1 at the inner edge to 0 at
        // the outer one. Here outer < c < inner, so the cones differ.
        const double t = 1.0 - (c - spotInnerCos) / (spotOuterCos - spotInnerCos);
        k *= 3.0 * t * t - 2.0 * t * t * t;
      }
      // position - point is exactly -(point - position), of the same length:
      // its unit vector is -away to the bit, but for the sign of a zero
      // component, which changes no diffuse term (a dot product differs
      // then only in the sign of a zero result, which lights nothing).
      arrival->diffuseTowards = length > 0.0 ? -away : unit(position - point);
      arrival->specularTowards = state.direction;
      return true;
    }
    default: arrival->diffuseTowards = arrival->specularTowards = unit(position - point); return true;
  }
}

inline float LightX::diffuseTerm(const Arrival& arrival, const Vector3& normal) {
  const float facing = static_cast<float>(dot(normal, arrival.diffuseTowards));
  const float lit = static_cast<float>(facing * arrival.k);
  return lit > 0.0f ? lit : 0.0f;
}

inline Color LightX::specularTerm(const Arrival& arrival, const Vector3& view, const Vector3& unitNormal,
                                  double exponent, const Color* tint) const {
  const Color none(0.0f, 0.0f, 0.0f, 0.0f);
  const Vector3 half = unit(view + arrival.specularTowards);
  const double h = dot(half, unitNormal);
  if (!(h > 0.0)) return none;
  // h / (e - e h + h) approximates h to the power e.
  const double denominator = exponent - exponent * h + h;
  if (!(denominator > 0.0)) return none;
  const float s = static_cast<float>(h / denominator * arrival.k);
  const Color& c = tint ? *tint : color;
  return Color(c.r * s, c.g * s, c.b * s, c.a * s);
}

inline float LightX::shadowIn(const RenderState& state, const Vector3& point) const {
  const ShadowMap* map = state.shadowMap;
  if (!map) return 1.0f;
  return state.projection.map == map ? shadowFactor(state.projection, point)
                                     : shadowFactor(ShadowProjection(map), point);
}

inline float LightX::shadowFactor(const ShadowProjection& projection, const Vector3& point) const {
  // The matrix's product with the point as Matrix4's own operator makes it,
  // term by term in the same order.
  const double(&m)[4][4] = projection.matrix.m;
  const double qx = point.x * m[0][0] + point.y * m[1][0] + point.z * m[2][0] + m[3][0];
  const double qy = point.x * m[0][1] + point.y * m[1][1] + point.z * m[2][1] + m[3][1];
  const double qz = point.x * m[0][2] + point.y * m[1][2] + point.z * m[2][2] + m[3][2];
  const double depth = -qz;
  if (projection.width <= 0 || projection.height <= 0) return 1.0f;
  const double w = projection.cellsX, h = projection.cellsY;
  double fx, fy;
  if (lightType == DIRECTIONAL) {
    const double xmin = projection.xmin, ymin = projection.ymin, xmax = projection.xmax, ymax = projection.ymax;
    // A box without extent covers nothing: no shadow can be looked up.
    if (!(xmax - xmin > 0.0) || !(ymax - ymin > 0.0)) return 1.0f;
    fx = (qx - xmin) / (xmax - xmin) * w + 0.5;
    fy = (qy - ymin) / (ymax - ymin) * h + 0.5;
  } else {
    double s = projection.scale;
    if (depth > 0.001) s /= depth;
    fx = w * qx * s + projection.halfX + 0.5;
    fy = h * qy * s + projection.halfY + 0.5;
  }
  const int ix = lightterms::cellIndex(fx, w), iy = lightterms::cellIndex(fy, h);
  if (ix < 0 || iy < 0) return 1.0f;
  double f = projection.map->shadowFactor(ix, iy, depth);
  if (f < 1.0) f = 1.0 - (1.0 - f) * shadowDarkness;
  return static_cast<float>(f);
}

inline void LightX::termsIn(const RenderState& state, const Vector3& point, const Vector3& normal, const Vector3& view,
                            const Vector3& unitNormal, double exponent, const Color* tint, unsigned wants,
                            Terms* out) const {
  if (lightType == AMBIENT) return;
  if (wants & kWantShadow) out->shadow = shadowIn(state, point);
  litTermsIn(state, point, normal, view, unitNormal, exponent, tint, wants, out);
}

inline void LightX::litTermsIn(const RenderState& state, const Vector3& point, const Vector3& normal,
                               const Vector3& view, const Vector3& unitNormal, double exponent, const Color* tint,
                               unsigned wants, Terms* out) const {
  // A point wholly in shadow has no use for the diffuse term.
  const bool diffuse = (wants & kWantDiffuse) && out->shadow > 0.0f;
  const bool specular = (wants & kWantSpecular) != 0;
  if (!diffuse && !specular) return;
  Arrival arrival;
  if (!arriving(state, point, &arrival)) return;
  if (diffuse) out->diffuse = diffuseTerm(arrival, normal);
  if (specular) out->specular = specularTerm(arrival, view, unitNormal, exponent, tint);
}

#if defined(__SSE2__)

inline bool LightX::pairsWith(const LightX& other) const {
  return lightType == SPOT && other.lightType == SPOT && falloffType == NONE && other.falloffType == NONE &&
         intensity > 0.0 && other.intensity > 0.0;
}

inline void LightX::termsOfPair(const LightX& a, const RenderState& sa, const LightX& b, const RenderState& sb,
                                const Vector3& point, const Vector3& normal, const Vector3& view,
                                const Vector3& unitNormal, double exponent, const Color* tint, Terms* outA, Terms* outB,
                                bool spareShadows) {
  constexpr unsigned kAll = kWantShadow | kWantDiffuse | kWantSpecular;
  // The factors are looked up once the terms show whether they are read.
  const bool spareA = spareShadows && sa.shadowsWithinOne, spareB = spareShadows && sb.shadowsWithinOne;
  // Lane 0 is a's, lane 1 b's; every operation is the one arriving,
  // diffuseTerm and specularTerm make, on the same operands in the same
  // order.
  const auto both = [](double forA, double forB) { return _mm_set_pd(forB, forA); };
  const auto all = [](double v) { return _mm_set1_pd(v); };
  const __m128d zero = _mm_setzero_pd();
  // away = unit(point - position, &length).
  const __m128d dx = _mm_sub_pd(all(point.x), both(sa.position.x, sb.position.x));
  const __m128d dy = _mm_sub_pd(all(point.y), both(sa.position.y, sb.position.y));
  const __m128d dz = _mm_sub_pd(all(point.z), both(sa.position.z, sb.position.z));
  const __m128d sum = _mm_add_pd(_mm_add_pd(_mm_mul_pd(dx, dx), _mm_mul_pd(dy, dy)), _mm_mul_pd(dz, dz));
  if (_mm_movemask_pd(_mm_cmpgt_pd(sum, zero)) != 3) {
    // A point on a light (or no number): each light's own way.
    outA->shadow = a.shadowIn(sa, point);
    outB->shadow = b.shadowIn(sb, point);
    a.litTermsIn(sa, point, normal, view, unitNormal, exponent, tint, kAll, outA);
    b.litTermsIn(sb, point, normal, view, unitNormal, exponent, tint, kAll, outB);
    return;
  }
  const __m128d length = _mm_sqrt_pd(sum);
  const __m128d ax = _mm_div_pd(dx, length), ay = _mm_div_pd(dy, length), az = _mm_div_pd(dz, length);
  // c = -dot(direction, away).
  const __m128d sign = _mm_set1_pd(-0.0);
  const __m128d ux = both(sa.direction.x, sb.direction.x), uy = both(sa.direction.y, sb.direction.y),
                uz = both(sa.direction.z, sb.direction.z);
  const __m128d c =
      _mm_xor_pd(_mm_add_pd(_mm_add_pd(_mm_mul_pd(ux, ax), _mm_mul_pd(uy, ay)), _mm_mul_pd(uz, az)), sign);
  const __m128d outer = both(a.spotOuterCos, b.spotOuterCos), inner = both(a.spotInnerCos, b.spotInnerCos);
  const int outside = _mm_movemask_pd(_mm_cmplt_pd(c, outer));
  if (outside == 3) {
    // Outside both cones: no term reads a factor.
    outA->shadow = spareA ? 1.0f : a.shadowIn(sa, point);
    outB->shadow = spareB ? 1.0f : b.shadowIn(sb, point);
    return;
  }
  __m128d k = both(a.intensity, b.intensity);
  const __m128d between = _mm_cmplt_pd(c, inner);
  if (_mm_movemask_pd(between) != 0) {
    // The smooth step between the cones, kept where it applies.
    const __m128d t = _mm_sub_pd(all(1.0), _mm_div_pd(_mm_sub_pd(c, inner), _mm_sub_pd(outer, inner)));
    const __m128d step =
        _mm_sub_pd(_mm_mul_pd(_mm_mul_pd(all(3.0), t), t), _mm_mul_pd(_mm_mul_pd(_mm_mul_pd(all(2.0), t), t), t));
    k = _mm_or_pd(_mm_and_pd(between, _mm_mul_pd(k, step)), _mm_andnot_pd(between, k));
  }
  // The diffuse term towards -away.
  const __m128d facing = _mm_add_pd(
      _mm_add_pd(_mm_mul_pd(all(normal.x), _mm_xor_pd(ax, sign)), _mm_mul_pd(all(normal.y), _mm_xor_pd(ay, sign))),
      _mm_mul_pd(all(normal.z), _mm_xor_pd(az, sign)));
  const __m128d lit = _mm_cvtps_pd(_mm_cvtpd_ps(_mm_mul_pd(_mm_cvtps_pd(_mm_cvtpd_ps(facing)), k)));
  // The specular term: half = unit(view + direction).
  const __m128d hx = _mm_add_pd(all(view.x), ux), hy = _mm_add_pd(all(view.y), uy), hz = _mm_add_pd(all(view.z), uz);
  const __m128d hsum = _mm_add_pd(_mm_add_pd(_mm_mul_pd(hx, hx), _mm_mul_pd(hy, hy)), _mm_mul_pd(hz, hz));
  const __m128d hlong = _mm_cmpgt_pd(hsum, zero);
  const __m128d hlength = _mm_sqrt_pd(hsum);
  const auto unitOf = [&](__m128d v) {
    return _mm_or_pd(_mm_and_pd(hlong, _mm_div_pd(v, hlength)), _mm_andnot_pd(hlong, v));
  };
  const __m128d h =
      _mm_add_pd(_mm_add_pd(_mm_mul_pd(unitOf(hx), all(unitNormal.x)), _mm_mul_pd(unitOf(hy), all(unitNormal.y))),
                 _mm_mul_pd(unitOf(hz), all(unitNormal.z)));
  const __m128d e = all(exponent);
  const __m128d denominator = _mm_add_pd(_mm_sub_pd(e, _mm_mul_pd(e, h)), h);
  const int shines = _mm_movemask_pd(_mm_and_pd(_mm_cmpgt_pd(h, zero), _mm_cmpgt_pd(denominator, zero)));
  const __m128d strength = _mm_cvtps_pd(_mm_cvtpd_ps(_mm_mul_pd(_mm_div_pd(h, denominator), k)));
  double lits[2], strengths[2];
  _mm_storeu_pd(lits, lit);
  _mm_storeu_pd(strengths, strength);
  // A factor is read where the point is inside the cone and gets a
  // diffuse or a specular term (without a map it is 1).
  const auto read = [&](bool spare, int lane) {
    return !spare || (!(outside & (1 << lane)) && (static_cast<float>(lits[lane]) > 0.0f || (shines & (1 << lane))));
  };
  outA->shadow = sa.shadowMap && read(spareA, 0) ? a.shadowIn(sa, point) : 1.0f;
  outB->shadow = sb.shadowMap && read(spareB, 1) ? b.shadowIn(sb, point) : 1.0f;
  const LightX* lights[2] = {&a, &b};
  Terms* outs[2] = {outA, outB};
  for (int i = 0; i < 2; ++i) {
    if (outside & (1 << i)) continue;
    Terms& out = *outs[i];
    if (out.shadow > 0.0f) {
      const float l = static_cast<float>(lits[i]);
      out.diffuse = l > 0.0f ? l : 0.0f;
    }
    if (shines & (1 << i)) {
      const float sf = static_cast<float>(strengths[i]);
      const Color& col = tint ? *tint : lights[i]->color;
      out.specular = Color(col.r * sf, col.g * sf, col.b * sf, col.a * sf);
    }
  }
}

#else

inline bool LightX::pairsWith(const LightX&) const { return false; }

inline void LightX::termsOfPair(const LightX& a, const RenderState& sa, const LightX& b, const RenderState& sb,
                                const Vector3& point, const Vector3& normal, const Vector3& view,
                                const Vector3& unitNormal, double exponent, const Color* tint, Terms* outA, Terms* outB,
                                bool) {
  constexpr unsigned kAll = kWantShadow | kWantDiffuse | kWantSpecular;
  a.termsIn(sa, point, normal, view, unitNormal, exponent, tint, kAll, outA);
  b.termsIn(sb, point, normal, view, unitNormal, exponent, tint, kAll, outB);
}

#endif
