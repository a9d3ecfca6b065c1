// The software renderer's shading of one surface sample by a material.
#include <cmath>
#include <cstring>
#include <utility>
#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

#include "materials/ImageMap.h"
#include "materials/ImageSAT.h"
#include "materials/MaterialX.h"
#include "scene/LightX.h"
#include "scene/LightXTerms.h"
#include "scene/Scene.h"
#include "scene/ShadingInfo.h"

namespace {

// An opaque colour's alpha held at 1; a see-through one's channels
// multiplied by its alpha.
inline void premultiplyByOpacity(Color& c) {
  if (c.a >= 1.0f) {
    c.a = 1.0f;
  } else {
    c.r *= c.a;
    c.g *= c.a;
    c.b *= c.a;
  }
}

// Added light becomes opacity by these weights (they sum to 1).
constexpr float kLumR = 0.37333333f, kLumG = 0.32f, kLumB = 0.30666667f;
// Maps are sampled at a movie's middle frame at this time.
constexpr double kMiddleFrameTime = -2.0;

float luminance(const Color& c) { return c.r * kLumR + c.g * kLumG + c.b * kLumB; }

Color operator+(const Color& a, const Color& b) { return Color(a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a); }
Color operator*(const Color& a, const Color& b) { return Color(a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a); }
Color operator*(const Color& a, double k) {
  const float f = static_cast<float>(k);
  return Color(a.r * f, a.g * f, a.b * f, a.a * f);
}
Color blend(const Color& a, const Color& b, double k) { return a * (1.0 - k) + b * k; }

#if defined(__SSE2__)
// A colour's channels in the lanes of one register, r lowest: each lane's
// product or sum is the one the operators above make of its channel.
static_assert(sizeof(Color) == 4 * sizeof(float));
inline __m128 lanesOf(const Color& c) {
  float f[4];
  std::memcpy(f, &c, sizeof f);
  return _mm_loadu_ps(f);
}
inline Color colorOf(__m128 lanes) {
  Color c;
  float f[4];
  _mm_storeu_ps(f, lanes);
  std::memcpy(&c, f, sizeof c);
  return c;
}
#endif

// The normal tilted by the bump map's slopes along the surface directions
// in which u and v grow.
Vector3 bumped(const Vector3& n, const Vector3& gradU, const Vector3& gradV, double gu, double gv, double height) {
  return unit(n + 3.0 * height * (gu * (n ^ gradV) - gv * (n ^ gradU)));
}

// Where the reflection of the view at a point falls on the reflection map.
void reflectionUV(const Vector3& eye, const Vector3& point, const Vector3& normal, double* u, double* v) {
  const Vector3 view = unit(eye - point);
  const Vector3 r = unit(2.0 * dot(normal, view) * normal - view);
  double wx = -r.z, wy = -r.x;
  const double len = std::sqrt(wx * wx + wy * wy);
  if (len > 0.0) {
    wx /= len;
    wy /= len;
  }
  double a = std::atan2(wy, wx);
  if (a < 0.0) a += 6.2831854;
  *u = a * 0.1591549;
  const double ry = r.y < -1.0 ? -1.0 : r.y > 1.0 ? 1.0 : r.y;
  *v = std::fmin((std::asin(ry) + 1.5707963) * 0.3183098, 1.0);
}

// A light's answers while shading, asked of the light itself (whose own
// kept placement and map then count, and whose answers a kind of light may
// give its own way).
struct OwnAnswers {
  LightX* light;

  int type() const { return light->getLightType(); }
  const LightX& of() const { return *light; }
  double shadowFactor(const Vector3& point) const { return light->shadowFactor(point); }
  float diffuseIllumination(const Vector3& point, const Vector3& normal) const {
    return light->diffuseIllumination(point, normal);
  }
  Color specularIllumination(const Vector3& eye, const Vector3& point, const Vector3& normal, const Vector3&,
                             const Vector3&, double exponent, const Color* tint) const {
    return light->specularIllumination(eye, point, normal, exponent, tint);
  }
};

// The same answers from a render's state of a light, asked of it before the
// step reads them: they give the bits the light's own answers give. kWants,
// when not 0, is the wants of every call, for which the terms are made here.
template <unsigned kWants>
struct RenderAnswers {
  const LightX* light;
  LightX::Terms terms;

  // wants as LightX::termsAt takes them; view and unitNormal are
  // unit(eye - point) and unit(normal), which every light of the point
  // shares.
  RenderAnswers(const RenderLight& render, const ShadingInfo& s, const Vector3& view, const Vector3& unitNormal,
                double exponent, const Color* tint, unsigned wants)
      : light(render.light) {
    if constexpr (kWants != 0)
      light->termsIn(render.state, s.position, s.normal, view, unitNormal, exponent, tint, kWants, &terms);
    else if (wants)
      light->termsAt(render.state, s.position, s.normal, view, unitNormal, exponent, tint, wants, &terms);
  }
  // Terms made already.
  RenderAnswers(const LightX* made, const LightX::Terms& madeTerms) : light(made), terms(madeTerms) {}
  // The light's own type: a render's lights are shaded by their fields.
  int type() const { return light->LightX::getLightType(); }
  const LightX& of() const { return *light; }
  double shadowFactor(const Vector3&) const { return terms.shadow; }
  float diffuseIllumination(const Vector3&, const Vector3&) const { return terms.diffuse; }
  Color specularIllumination(const Vector3&, const Vector3&, const Vector3&, const Vector3&, const Vector3&, double,
                             const Color*) const {
    return terms.specular;
  }
};
}  // namespace

void MaterialX::optimizeShadingInfo(ShadingInfo* sample) const {
  int want = 0;
  if (flags & (kColorMapFlag | kTransparencyMapFlag | kBumpMapFlag | kSpecularMapFlag)) {
    want |= ShadingInfo::kWantFootprint;
    if (flags & kBumpMapFlag) want |= ShadingInfo::kWantGradients;
  }
  if (flags & kReflectionMapFlag) want |= ShadingInfo::kWantCorners;
  sample->wanted = want;
}

bool MaterialX::lookupChannel(const ResolvedMaps& maps, MapSlot slot, const ShadingInfo& s, double du, double dv,
                              float* out) {
  int used = 0;
  const int status = maps.map[slot]->lookupIn(maps.table[slot], s.uvMin.x + du, s.uvMin.y + dv, s.uvMax.x + du,
                                              s.uvMax.y + dv, 3, &used, out);
  return status == 0 && used != 0;
}

bool MaterialX::lookupColor(const ResolvedMaps& maps, MapSlot slot, double u0, double v0, double u1, double v1,
                            Color* out) {
  int used = 0;
  const int status = maps.map[slot]->lookupIn(maps.table[slot], u0, v0, u1, v1, &used, out);
  return status == 0 && used != 0;
}

bool MaterialX::reflectionLookup(const ResolvedMaps& maps, const ShadingInfo& s, Color* out) {
  double umin = 0, umax = 0, vmin = 0, vmax = 0;
  for (int c = 0; c < 4; ++c) {
    double u, v;
    reflectionUV(s.eye, s.cornerPositions[c], s.cornerNormals[c], &u, &v);
    if (c == 0 || u < umin) umin = u;
    if (c == 0 || u > umax) umax = u;
    if (c == 0 || v < vmin) vmin = v;
    if (c == 0 || v > vmax) vmax = v;
  }
  double uc, vc;
  reflectionUV(s.eye, s.position, s.normal, &uc, &vc);
  // A centre outside the corners' box, or a box wider than half the map,
  // means the footprint straddles the map's seam: it is looked up as the
  // two boxes on either side of it.
  bool swapped = false;
  if (uc < umin || uc > umax || umax - umin > 0.5) {
    std::swap(umin, umax);
    swapped = true;
  }
  if (vc < vmin || vc > vmax || vmax - vmin > 0.5) {
    std::swap(vmin, vmax);
    swapped = true;
  }
  if (!swapped) return lookupColor(maps, kReflectionMap, umin, vmin, umax, vmax, out);
  const double a0u = umin > umax ? 0.0 : umin, a0v = vmin > vmax ? 0.0 : vmin;
  const double a1u = umin > umax ? 1.0 : umax, a1v = vmin > vmax ? 1.0 : vmax;
  Color first, second;
  const bool firstValid = lookupColor(maps, kReflectionMap, a0u, a0v, umax, vmax, &first);
  const bool secondValid = lookupColor(maps, kReflectionMap, umin, vmin, a1u, a1v, &second);
  if (firstValid && secondValid) {
    const double area1 = std::fabs((umax - a0u) * (vmax - a0v));
    const double area2 = std::fabs((a1u - umin) * (a1v - vmin));
    const double k = area1 + area2 > 0.0 ? area2 / (area1 + area2) : 0.5;
    *out = blend(first, second, k);
    return true;
  }
  if (firstValid) *out = first;
  if (secondValid) *out = second;
  return firstValid || secondValid;
}

double MaterialX::sampleTime(bool middleFrame) { return middleFrame ? kMiddleFrameTime : currentSampleTime(); }

bool MaterialX::anyDirectLight() const {
  Scene* sc = scene();
  for (int i = 0; i < sc->lightCount(); ++i) {
    SceneMember* member = sc->light(i);
    if (!member || member->memberType() != kLight) continue;
    auto* light = static_cast<LightX*>(member);
    if (light->isEnabled() && light->getLightType() != LightX::AMBIENT) return true;
  }
  return false;
}

void MaterialX::resolveMaps(double time, bool opacityOnly, ResolvedMaps* out) {
  *out = ResolvedMaps();
  const unsigned fx = effectiveFlags();
  // The lights only reach the specular map on a surface they light.
  const bool lit = !(style == ABSOLUTE || ((style == WIREFRAME || style == HIDDENLINE) && !respondToLighting));
  bool wanted[kMapCount] = {};
  wanted[kBumpMap] = !opacityOnly && (fx & kBumpMapFlag);
  wanted[kColorMap] = !opacityOnly && (fx & kColorMapFlag) && (fx & (kAmbientFlag | kDiffuseFlag));
  wanted[kSpecularMap] = !opacityOnly && lit && (fx & kSpecularFlag) && (fx & kSpecularMapFlag) && anyDirectLight();
  wanted[kTransparencyMap] = style != SHADOW_CATCHER && (fx & kTransparencyMapFlag);
  wanted[kReflectionMap] = (fx & kReflectionMapFlag) != 0;
  for (int slot = 0; slot < kMapCount; ++slot) {
    if (!wanted[slot]) continue;
    ImageMap* map = showableMap(static_cast<MapSlot>(slot));
    if (!map) continue;
    ImageSAT* table = map->tableAt(time);
    if (table) table->buildSums();
    // A table without texels fails every lookup (ImageMap::lookupIn): the
    // map is left out, as one that cannot be shown, and no sample asks it.
    int width = 0, height = 0;
    if (!table || table->getResolution(&width, &height) != 0 || width < 1 || height < 1) continue;
    out->map[slot] = map;
    out->table[slot] = table;
  }
}

int MaterialX::wantedWith(const ResolvedMaps& maps) {
  int want = 0;
  if (maps.map[kColorMap] || maps.map[kTransparencyMap] || maps.map[kBumpMap] || maps.map[kSpecularMap]) {
    want |= ShadingInfo::kWantFootprint;
    if (maps.map[kBumpMap]) want |= ShadingInfo::kWantGradients;
  }
  if (maps.map[kReflectionMap]) want |= ShadingInfo::kWantCorners;
  return want;
}

Color MaterialX::evaluate(ShadingInfo* sample, bool premultipliedMaps, bool middleFrame, bool opacityOnly) {
  ResolvedMaps resolved;
  resolveMaps(sampleTime(middleFrame), opacityOnly, &resolved);
  return evaluateWith(sample, resolved, premultipliedMaps, opacityOnly);
}

Color MaterialX::evaluateWith(ShadingInfo* sample, const ResolvedMaps& resolved, bool premultipliedMaps,
                              bool opacityOnly, const std::vector<RenderLight>* lights) {
  ShadingInfo& s = *sample;
  const unsigned fx = effectiveFlags();
  Color ambientSum(0, 0, 0, 0), diffuseSum(0, 0, 0, 0), specularSum(0, 0, 0, 0);
  double cartoonLight = 0.0;

  if (!opacityOnly && (fx & kBumpMapFlag)) {
    if (resolved.map[kBumpMap]) {
      float h0 = 0, hu = 0, hv = 0;
      if (lookupChannel(resolved, kBumpMap, s, 0.0, 0.0, &h0)) {
        const double du = s.uvMax.x - s.uvMin.x, dv = s.uvMax.y - s.uvMin.y;
        const double gu = lookupChannel(resolved, kBumpMap, s, -du, 0.0, &hu) ? h0 - hu : 0.0;
        const double gv = lookupChannel(resolved, kBumpMap, s, 0.0, -dv, &hv) ? h0 - hv : 0.0;
        s.normal = bumped(s.normal, s.texCoord, s.texCoord2, gu, gv, bumpHeight);
        if (fx & kReflectionMapFlag)
          for (Vector3& n : s.cornerNormals) n = bumped(n, s.texCoord, s.texCoord2, gu, gv, bumpHeight);
      }
    }
  }

  Color mapColor;
  bool mapValid = false;
  if (!opacityOnly && (fx & kColorMapFlag) && (fx & (kAmbientFlag | kDiffuseFlag))) {
    if (resolved.map[kColorMap]) {
      mapValid = lookupColor(resolved, kColorMap, s.uvMin.x, s.uvMin.y, s.uvMax.x, s.uvMax.y, &mapColor);
      if (premultipliedMaps && mapValid && mapColor.a > 0.0f) {
        mapColor.r /= mapColor.a;
        mapColor.g /= mapColor.a;
        mapColor.b /= mapColor.a;
      }
    }
  }
  Color base = diffuse;
  if (mapValid) {
    if (premultipliedMaps || mapColor.a >= 1.0f)
      base = mapColor;
    else if (mapColor.a > 0.0f)
      base = blend(diffuse, mapColor, mapColor.a);
  }

  if (opacityOnly) {
    // Only the opacity below is wanted.
  } else if (style == ABSOLUTE || ((style == WIREFRAME || style == HIDDENLINE) && !respondToLighting)) {
    diffuseSum = base;
  } else {
    float specularMapValue = 1.0f;
    bool specularMapRead = false;
    const Color white(1.0f, 1.0f, 1.0f, 1.0f);
    // What every light's specular term shares at this sample.
    Vector3 view, unitNormal;
    if (fx & kSpecularFlag) {
      view = unit(s.eye - s.position);
      // A flat triangle's samples bring it made.
      unitNormal = std::memcmp(&s.normal, &s.normalOfUnit, sizeof s.normal) == 0 ? s.unitOfNormal : unit(s.normal);
    }
    // The specular map's value at the sample, read at the first light that
    // asks; made in place, the test of the first light a branch.
    const auto specularMap = [&]() __attribute__((always_inline)) {
      if (!specularMapRead) {
        specularMapRead = true;
        float v = 1.0f;
        if ((fx & kSpecularMapFlag) && resolved.map[kSpecularMap] &&
            lookupChannel(resolved, kSpecularMap, s, 0.0, 0.0, &v))
          specularMapValue = v;
      }
      return specularMapValue;
    };
    // One light's share; every enabled light adds it in the scene's order.
    const auto addLight = [&](const auto& light) {
      if (light.type() == LightX::AMBIENT) {
        if (style != STANDARD) return;
        const Color lit = light.of().getColor() * light.of().getIntensity();
        if (fx & kAmbientFlag)
          ambientSum = ambientSum + lit * ambient;
        else if (fx & kDiffuseFlag)
          ambientSum = ambientSum + lit * base;
        return;
      }
      if (!(fx & (kDiffuseFlag | kSpecularFlag))) return;
      const double shadow = style == MATTE ? 1.0 : light.shadowFactor(s.position);
      const auto specular = [&](const Color* tint) {
        return light.specularIllumination(s.eye, s.position, s.normal, view, unitNormal, specularExponent, tint);
      };
      if (fx & kDiffuseFlag) {
        const double d = shadow > 0.0 ? light.diffuseIllumination(s.position, s.normal) * shadow : 0.0;
        if (style == CARTOON) {
          cartoonLight += d;
          diffuseSum = base;
        } else if (style == SHADOW_CATCHER) {
          if (shadow < 1.0) diffuseSum.a += static_cast<float>(1.0 - shadow);
        } else {
          diffuseSum = diffuseSum + base * light.of().getColor() * d;
        }
      }
      if (fx & kSpecularFlag) {
        const double m = specularMap();
        if (style != CARTOON) {
          const double k = shadow * m * specularStrength;
          if (k >= 0.0) specularSum = specularSum + specular(nullptr) * k;
        } else {
          const double r = specular(&white).r;
          if (r > 0.25) {
            specularSum = white;
          } else if (r >= 0.23) {
            const double k = 1.0 - (0.25 - r) * 50.0;
            specularSum = Color(1.0f, 1.0f, 1.0f, static_cast<float>((k + specularSum.a * (1.0 - k)) * m));
          }
        }
      }
    };
    if (lights) {
      // What the step reads of each light, fixed for the material.
      unsigned wants = 0;
      if (fx & (kDiffuseFlag | kSpecularFlag)) {
        if (style != MATTE) wants |= LightX::kWantShadow;
        if (fx & kDiffuseFlag) wants |= LightX::kWantDiffuse;
        if (fx & kSpecularFlag) wants |= LightX::kWantSpecular;
      }
      const Color* tint = style == CARTOON ? &white : nullptr;
      // Lit surfaces want every term: their steps are made for that.
      constexpr unsigned kAll = LightX::kWantShadow | LightX::kWantDiffuse | LightX::kWantSpecular;
      if (wants == kAll) {
        const std::size_t count = lights->size();
        // The step of a light that is not ambient, for styles that add its
        // terms as they are (the lit branch of addLight, every term wanted).
        const bool pairs = style != CARTOON;
#if defined(__SSE2__)
        // The sums on four lanes while the pairs add to them.
        __m128 diffuseLanes = lanesOf(diffuseSum), specularLanes = lanesOf(specularSum);
        const __m128 baseLanes = lanesOf(base);
        // Made in place: a call would keep the lanes in memory.
        const auto addLit = [&](const LightX& light, const LightX::Terms& terms) __attribute__((always_inline)) {
          const double shadow = terms.shadow;
          const double d = shadow > 0.0 ? terms.diffuse * shadow : 0.0;
          diffuseLanes = _mm_add_ps(diffuseLanes, _mm_mul_ps(_mm_mul_ps(baseLanes, lanesOf(light.getColor())),
                                                             _mm_set1_ps(static_cast<float>(d))));
          const double m = specularMap();
          const double k = shadow * m * specularStrength;
          if (k >= 0.0)
            specularLanes =
                _mm_add_ps(specularLanes, _mm_mul_ps(lanesOf(terms.specular), _mm_set1_ps(static_cast<float>(k))));
        };
        const auto toSums = [&] {
          diffuseSum = colorOf(diffuseLanes);
          specularSum = colorOf(specularLanes);
        };
        const auto fromSums = [&] {
          diffuseLanes = lanesOf(diffuseSum);
          specularLanes = lanesOf(specularSum);
        };
#else
        const auto addLit = [&](const LightX& light, const LightX::Terms& terms) {
          const double shadow = terms.shadow;
          const double d = shadow > 0.0 ? terms.diffuse * shadow : 0.0;
          diffuseSum = diffuseSum + base * light.getColor() * d;
          const double m = specularMap();
          const double k = shadow * m * specularStrength;
          if (k >= 0.0) specularSum = specularSum + terms.specular * k;
        };
        const auto toSums = [] {};
        const auto fromSums = [] {};
#endif
        for (std::size_t i = 0; i < count; ++i) {
          const RenderLight& light = (*lights)[i];
          if (pairs && i + 1 < count && light.light->pairsWith(*(*lights)[i + 1].light)) {
            // Two lights whose terms are made side by side, then added in turn.
            const RenderLight& next = (*lights)[i + 1];
            LightX::Terms first, second;
            LightX::termsOfPair(*light.light, light.state, *next.light, next.state, s.position, s.normal, view,
                                unitNormal, specularExponent, tint, &first, &second);
            addLit(*light.light, first);
            addLit(*next.light, second);
            ++i;
            continue;
          }
          toSums();
          addLight(RenderAnswers<kAll>(light, s, view, unitNormal, specularExponent, tint, wants));
          fromSums();
        }
        toSums();
      } else {
        for (const RenderLight& light : *lights)
          addLight(RenderAnswers<0>(light, s, view, unitNormal, specularExponent, tint, wants));
      }
    } else {
      Scene* sc = scene();
      for (int i = 0; i < sc->lightCount(); ++i) {
        // Every light member is a LightX.
        SceneMember* member = sc->light(i);
        if (!member || member->memberType() != kLight) continue;
        auto* light = static_cast<LightX*>(member);
        if (light->isEnabled()) addLight(OwnAnswers{light});
      }
    }
  }

  if (style == CARTOON && (fx & kDiffuseFlag) && !opacityOnly) {
    Color& b = diffuseSum;
    const double lightCut = cartoonLightCutoff, darkCut = cartoonDarkCutoff + 0.02;
    if (cartoonLight < lightCut && cartoonLight < darkCut) {
      const double k = std::fmax(1.0 - (darkCut - cartoonLight) * 50.0, 0.0);
      if (!mapValid || !(mapColor.a > 0.0f))
        b = blend(GetCartoonShadowColor(b), b, k);
      else if (mapColor.a >= 1.0f)
        b = GetCartoonShadowColor(mapColor);
      else
        b = blend(GetCartoonShadowColor(b), GetCartoonShadowColor(mapColor), mapColor.a);
    } else if (cartoonLight >= lightCut) {
      const Color lighter = GetCartoonSpecularColor(b, cartoonLightOpacity, 1.0);
      if (cartoonLight > lightCut + 0.01)
        b = lighter;
      else
        b = blend(b, lighter, 1.0 - (lightCut + 0.01 - cartoonLight) * 100.0);
    }
  }

  Color total = ambientSum + diffuseSum;
  double throughput = 1.0;
  if (style == SHADOW_CATCHER) {
    total.a = diffuseSum.a;
  } else {
    float v = 0.0f;
    const bool transparencyMap = (fx & kTransparencyMapFlag) && resolved.map[kTransparencyMap];
    if (transparencyMap && lookupChannel(resolved, kTransparencyMap, s, 0.0, 0.0, &v)) {
      total.a = static_cast<float>((1.0 - transparency) * v);
      throughput = v;
      specularSum.r *= v;
      specularSum.g *= v;
      specularSum.b *= v;
    } else {
      total.a = (fx & kTransparencyFlag) ? static_cast<float>(1.0 - transparency) : 1.0f;
    }
  }

  premultiplyByOpacity(total);

  if (style == CARTOON) {
    if (specularSum.a > 0.0f) total = GetCartoonSpecularColor(diffuseSum, specularSum.a * specularStrength, total.a);
  } else {
    total.r += specularSum.r;
    total.g += specularSum.g;
    total.b += specularSum.b;
    total.a += luminance(specularSum);
  }

  if (fx & kReflectionMapFlag) {
    Color q;
    if (resolved.map[kReflectionMap] && reflectionLookup(resolved, s, &q)) {
      const Color reflected = Color(q.r, q.g, q.b, 0.0f) * reflectivity;
      const float t = static_cast<float>(throughput);
      total.r += reflected.r * t;
      total.g += reflected.g * t;
      total.b += reflected.b * t;
      total.a += luminance(reflected) * t;
    }
  }

#if defined(__SSE2__)
  // Each channel at 1 or above becomes 1, a lane each.
  const __m128 lanes = lanesOf(total), one = _mm_set1_ps(1.0f), over = _mm_cmpge_ps(lanes, one);
  return colorOf(_mm_or_ps(_mm_and_ps(over, one), _mm_andnot_ps(over, lanes)));
#else
  for (float* c : {&total.r, &total.g, &total.b, &total.a})
    if (*c >= 1.0f) *c = 1.0f;
  return total;
#endif
}

bool MaterialX::shadesLit(const ResolvedMaps& resolved) const {
  if (style != STANDARD && !((style == WIREFRAME || style == HIDDENLINE) && respondToLighting)) return false;
  const unsigned fx = effectiveFlags();
  if (!(fx & kDiffuseFlag) || !(fx & kSpecularFlag)) return false;
  // The step leaves out shadow factors that multiply terms of nothing:
  // only a finite strength keeps their products nothing.
  if (!std::isfinite(static_cast<float>(specularStrength))) return false;
  for (const auto& [flag, slot] :
       {std::pair{kBumpMapFlag, kBumpMap}, std::pair{kSpecularMapFlag, kSpecularMap},
        std::pair{kTransparencyMapFlag, kTransparencyMap}, std::pair{kReflectionMapFlag, kReflectionMap}})
    if ((fx & flag) && resolved.map[slot]) return false;
  return true;
}

Color MaterialX::evaluateLit(ShadingInfo* sample, const ResolvedMaps& resolved,
                             const std::vector<RenderLight>& lights) {
#if defined(__SSE2__)
  const std::size_t count = lights.size();
  for (std::size_t i = 0; i < count; i += 2)
    if (i + 1 == count || !lights[i].light->pairsWith(*lights[i + 1].light))
      return evaluateWith(sample, resolved, false, false, &lights);
  // What follows is evaluateWith's way for such a material and lights, the
  // same operations in the same order: the lights' terms made in pairs and
  // added on the lanes; no ambient light, so the ambient sum stays zeros.
  const ShadingInfo& s = *sample;
  const unsigned fx = effectiveFlags();
  Color base = diffuse;
  if ((fx & kColorMapFlag) && resolved.map[kColorMap]) {
    Color mapColor;
    if (lookupColor(resolved, kColorMap, s.uvMin.x, s.uvMin.y, s.uvMax.x, s.uvMax.y, &mapColor)) {
      if (mapColor.a >= 1.0f)
        base = mapColor;
      else if (mapColor.a > 0.0f)
        base = blend(diffuse, mapColor, mapColor.a);
    }
  }
  const Vector3 view = unit(s.eye - s.position);
  const Vector3 unitNormal =
      std::memcmp(&s.normal, &s.normalOfUnit, sizeof s.normal) == 0 ? s.unitOfNormal : unit(s.normal);
  const __m128 baseLanes = lanesOf(base);
  __m128 diffuseLanes = _mm_setzero_ps(), specularLanes = _mm_setzero_ps();
  // Without a specular map its value is 1: shadow * 1 is shadow. With k's
  // float finite, a light's factor that neither term reads adds nothing.
  const auto addLit = [&](const LightX& light, const LightX::Terms& terms) __attribute__((always_inline)) {
    const double shadow = terms.shadow;
    const double d = shadow > 0.0 ? terms.diffuse * shadow : 0.0;
    diffuseLanes = _mm_add_ps(
        diffuseLanes, _mm_mul_ps(_mm_mul_ps(baseLanes, lanesOf(light.getColor())), _mm_set1_ps(static_cast<float>(d))));
    const double k = shadow * specularStrength;
    if (k >= 0.0)
      specularLanes =
          _mm_add_ps(specularLanes, _mm_mul_ps(lanesOf(terms.specular), _mm_set1_ps(static_cast<float>(k))));
  };
  for (std::size_t i = 0; i < count; i += 2) {
    const RenderLight& light = lights[i];
    const RenderLight& next = lights[i + 1];
    LightX::Terms first, second;
    LightX::termsOfPair(*light.light, light.state, *next.light, next.state, s.position, s.normal, view, unitNormal,
                        specularExponent, nullptr, &first, &second, true);
    addLit(*light.light, first);
    addLit(*next.light, second);
  }
  // The ambient sum's zeros added first, as the general way adds them.
  Color total = colorOf(_mm_add_ps(_mm_setzero_ps(), diffuseLanes));
  const Color specularSum = colorOf(specularLanes);
  total.a = (fx & kTransparencyFlag) ? static_cast<float>(1.0 - transparency) : 1.0f;
  premultiplyByOpacity(total);
  total.r += specularSum.r;
  total.g += specularSum.g;
  total.b += specularSum.b;
  total.a += luminance(specularSum);
  // Each channel at 1 or above becomes 1, a lane each.
  const __m128 lanes = lanesOf(total), one = _mm_set1_ps(1.0f), over = _mm_cmpge_ps(lanes, one);
  return colorOf(_mm_or_ps(_mm_and_ps(over, one), _mm_andnot_ps(over, lanes)));
#else
  return evaluateWith(sample, resolved, false, false, &lights);
#endif
}
