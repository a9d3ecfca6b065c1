/*
 * Keeps the settings of a light: type, colour, intensity, falloff, spot cone and shadow values. A
 * new light starts from setLightDefaults, while the copying constructors and assignment go through
 * copyLightFields, so a new field needs a line in both. Spot angles are held as cosines and
 * converted in their setter and getter. registerKind hands the member factory makeLight to create
 * lights by name.
 */
#include "scene/LightX.h"

#include <cmath>

#include "core/Registry.h"
#include "scene/MemberFactory.h"

namespace {

SceneMember* makeLight(Scene* scene, const char* name) { return new LightX(scene, name); }

}  // namespace

LightX::LightX(Scene* scene, const char* name) : Light(scene, kLight, name) {
  // Called here and not in a base constructor, where virtual calls would not yet reach this
  // class's commandRegistry.
  registerAllCommands();
  setLightDefaults();
}

LightX::LightX(Scene* scene, const char* name, const LightX* source) : Light(scene, kLight, name, source) {
  registerAllCommands();
  copyLightFields(*source);
}

LightX::LightX(Scene* scene, const LightX* source, int copyMode) : Light(scene, kLight, source, copyMode) {
  registerAllCommands();
  copyLightFields(*source);
}

void LightX::setLightDefaults() {
  lightFlags = 0;
  lightType = POINT;
  color = Color(1.0f, 1.0f, 1.0f, 1.0f);
  intensity = 1.0;
  falloffType = NONE;
  falloffDistance = 5000.0;
  // 15 and 30 degrees.
  spotInnerCos = std::cos(0.2617993917);
  spotOuterCos = std::cos(0.5235987834);
  shadowMap = nullptr;
  shadowSoftness = 6;
  shadowDarkness = 0.8;
  shadowMapXRes = 512;
  shadowMapYRes = 512;
}

void LightX::copyLightFields(const LightX& o) {
  // The cached direction and the shadow map belong to a render of the source.
  lightFlags = o.lightFlags;
  lightType = o.lightType;
  color = o.color;
  intensity = o.intensity;
  falloffType = o.falloffType;
  falloffDistance = o.falloffDistance;
  spotInnerCos = o.spotInnerCos;
  spotOuterCos = o.spotOuterCos;
  shadowMap = nullptr;
  shadowSoftness = o.shadowSoftness;
  shadowDarkness = o.shadowDarkness;
  shadowMapXRes = o.shadowMapXRes;
  shadowMapYRes = o.shadowMapYRes;
}

Registry& LightX::commandRegistry() const {
  static Registry commands(64);
  return commands;
}

SceneMember* LightX::copyNamed(Scene* into) const { return new LightX(into, name(), this); }

// Without the self test, assigning a light to itself would lose its shadow map, because
// copyLightFields sets that pointer to null.
LightX& LightX::operator=(LightX& other) {
  if (this != &other) {
    assign(other);
    copyLightFields(other);
  }
  return *this;
}

void LightX::replaceRef(LightX& other) { *this = other; }

// A value outside POINT to AMBIENT is ignored and the old type stays.
void LightX::setLightType(int type) {
  if (type >= POINT && type <= AMBIENT) lightType = type;
}

void LightX::setFalloffType(int type) {
  if (type >= ABRUPT && type <= NONE) falloffType = type;
}

void LightX::setSpotAngles(int unit, double inner, double outer) {
  // Unit 1 is radians, as getSpotAngles reads it.
  const double toRadians = unit == 1 ? 1.0 : kDegreesToRadians;
  const double limit = 90.0 * kDegreesToRadians;
  spotInnerCos = std::cos(std::fmin(inner * toRadians, limit));
  spotOuterCos = std::cos(std::fmin(outer * toRadians, limit));
  // A larger cosine is a narrower cone, so the outer cone is widened to the inner one where
  // needed: 40 and 30 degrees give 0.766 and 0.866, the outer becomes 0.766 and reads back as 40.
  if (spotOuterCos > spotInnerCos) spotOuterCos = spotInnerCos;
}

void LightX::getSpotAngles(int unit, double* inner, double* outer) const {
  const double scale = unit == 1 ? 1.0 : kRadiansToDegrees;
  *inner = std::acos(spotInnerCos) * scale;
  *outer = std::acos(spotOuterCos) * scale;
}

void LightX::setCastsShadows(bool on) {
  if (on)
    lightFlags |= 1;
  else
    lightFlags &= ~1;
}

// Flags, types and softness must match exactly, the other compared values within 0.001. For the
// cones this is a difference of cosines, coarser at narrow angles: 0 and 2 degrees differ by
// 0.0006 and count as equal.
bool LightX::looseCompare(LightX* other) const {
  auto near = [](double a, double b) { return std::fabs(a - b) <= 0.001; };
  const LightX& o = *other;
  return lightFlags == o.lightFlags && lightType == o.lightType && falloffType == o.falloffType &&
         shadowSoftness == o.shadowSoftness && near(color.r, o.color.r) && near(color.g, o.color.g) &&
         near(color.b, o.color.b) && near(color.a, o.color.a) && near(intensity, o.intensity) &&
         near(falloffDistance, o.falloffDistance) && near(spotInnerCos, o.spotInnerCos) &&
         near(spotOuterCos, o.spotOuterCos) && near(shadowDarkness, o.shadowDarkness);
}

void LightX::registerKind() { MemberFactory::registerClass(kClassWord, kNamePrefix, makeLight); }
