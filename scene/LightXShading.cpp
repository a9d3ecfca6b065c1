// What a light tells the software renderer's material shading per sample.
#include <cmath>

#include "geometry/xfmNormal.h"
#include "scene/LightX.h"
#include "scene/LightXTerms.h"
#include "scene/ShadowMap.h"

// Reads the placement once into a copy, from which the overloads taking a state shade without
// asking the node again. Its shadowMap stays null until the caller sets one.
LightX::RenderState LightX::renderState() {
  const Matrix4 placed = worldMatrix();
  RenderState state;
  // Only directional and spot lights shade by their direction.
  state.direction = lightDirection;
  // The vector towards the light is its local +z axis in world space, made unit length because
  // arriving compares its dot product with the cone's cosines.
  if (lightType == DIRECTIONAL || lightType == SPOT)
    state.direction = unit(xfmNormal(inverse(placed), Vector3(0.0, 0.0, 1.0)));
  state.position = placed.origin();
  return state;
}

// Keeps the placement in the light's own fields for ownState; a node moved before endRender is not
// followed there.
int LightX::preprocessRender(int) {
  const RenderState state = renderState();
  lightDirection = state.direction;
  renderPosition = state.position;
  renderPlacement = true;
  return 0;
}

LightX::RenderState LightX::ownState() {
  RenderState state;
  // Not worked out here: a directional or spot light needs preprocessRender first, or this is
  // still the initial or last kept direction.
  state.direction = lightDirection;
  state.position = renderPlacement ? renderPosition : worldMatrix().origin();
  // projection.map stays null, so with a map set shadowIn reads a fresh projection at each lookup.
  state.shadowMap = shadowMap;
  return state;
}

// For callers that do not make the terms in their own body; flattened, with
// no call per term but the map's lookup of its cells.
[[gnu::flatten]] void LightX::termsAt(const RenderState& state, const Vector3& point, const Vector3& normal,
                                      const Vector3& view, const Vector3& unitNormal, double exponent,
                                      const Color* tint, unsigned wants, Terms* out) const {
  // Terms not made keep what out held, and litTermsIn tests out->shadow even when no shadow is
  // wanted, so out must come in as a default Terms.
  termsIn(state, point, normal, view, unitNormal, exponent, tint, wants, out);
}

float LightX::diffuseIllumination(const Vector3& point, const Vector3& normal) {
  return diffuseIllumination(ownState(), point, normal);
}

float LightX::diffuseIllumination(const RenderState& state, const Vector3& point, const Vector3& normal) const {
  Arrival arrival;
  return arriving(state, point, &arrival) ? diffuseTerm(arrival, normal) : 0.0f;
}

Color LightX::specularIllumination(const Vector3& eyePoint, const Vector3& point, const Vector3& normal,
                                   double exponent, const Color* tint) {
  return specularIllumination(ownState(), eyePoint, point, normal, exponent, tint);
}

Color LightX::specularIllumination(const RenderState& state, const Vector3& eyePoint, const Vector3& point,
                                   const Vector3& normal, double exponent, const Color* tint) const {
  Arrival arrival;
  if (!arriving(state, point, &arrival)) return Color(0.0f, 0.0f, 0.0f, 0.0f);
  // With h = 0.9 and exponent 10 the highlight is 0.9 / (10 - 9 + 0.9), about 0.47, times the
  // arriving k.
  return specularTerm(arrival, unit(eyePoint - point), unit(normal), exponent, tint);
}

float LightX::shadowFactor(const Vector3& point) {
  // The lookup needs no placement: the node is left alone.
  RenderState state;
  state.shadowMap = shadowMap;
  return shadowFactor(state, point);
}

float LightX::shadowFactor(const RenderState& state, const Vector3& point) const { return shadowIn(state, point); }

LightX::ShadowProjection::ShadowProjection(const ShadowMap* m) : map(m) {
  if (!m) return;
  matrix = m->getMatrix();
  width = m->width();
  height = m->height();
  cellsX = width;
  cellsY = height;
  // Halved as a double: a width of 5 gives 2.5, where integer division would lose the half cell.
  halfX = width * 0.5;
  halfY = height * 0.5;
  scale = m->getProjectionScale();
  double zmin = 0.0, zmax = 0.0;
  m->getBBox(&xmin, &ymin, &zmin, &xmax, &ymax, &zmax);
}
