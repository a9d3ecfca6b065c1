// The scene's lights as OpenGL lights: point, directional and spot lights
// take the next free light number; spot lights of advanced lighting become
// projected falloff textures drawn in passes of their own.
#include <GL/gl.h>

#include <cmath>

#include "render/driver/ViewerParams.h"
#include "render/opengl/VeskGLContextCache.h"
#include "render/opengl/VeskGLDraw.h"
#include "scene/LightX.h"

namespace {

constexpr int kMaxGLLights = 8;
constexpr float kMaxSpotExponent = 128.0f;
constexpr double kSpotCutoffLimit = 89.0;
// The cutoff of a projected spot: its light reaches the front half only, so
// that the projection shows nowhere behind the light.
constexpr float kProjectedSpotCutoff = 89.5f;

// The spot exponent that leaves 90% of the light halfway between the inner
// and outer angles. At a mean of 90 degrees or more the cosine reaches 0 and
// the formula tends to 0; at a mean of 0 it grows without bound.
float spotExponent(double innerDegrees, double outerDegrees) {
  const double mean = (innerDegrees + outerDegrees) / 2.0;
  if (!(mean < 90.0)) return 0.0f;  // also for a NaN angle
  const double logCos = std::log(std::cos(degreesToRadians(mean)));
  if (!(logCos < 0.0)) return kMaxSpotExponent;
  const double exponent = std::log(0.9) / logCos;
  if (exponent > kMaxSpotExponent) return kMaxSpotExponent;
  return exponent < 0.0 ? 0.0f : float(exponent);
}

void recordProjectedSpot(int number, float outerRadians) {
  if (m_lights.spotCount >= kMaxGLLights) return;
  const int i = m_lights.spotCount++;
  m_lights.spotLights[i] = number;
  m_lights.spotSizeAngles[i] = VeskGetSpotTexSizeAngle(outerRadians, 128);
  Matrix4 modelview;
  glGetDoublev(GL_MODELVIEW_MATRIX, &modelview.m[0][0]);
  m_lights.spotInverseModelviews[i] = inverse(modelview);
}

}  // namespace

void VeskDrawLight(Light* light, ViewerParams* params) {
  if (!light || !params || !light->isEnabled() || m_lights.glLightCount >= kMaxGLLights) return;
  if (light->getLightType() == LightX::AMBIENT || params->drawMode == 0) return;
  auto* lightX = dynamic_cast<LightX*>(light);
  if (!lightX) return;
  glPushMatrix();
  glMultMatrixd(&light->worldMatrix().m[0][0]);
  VeskDrawGLshadingLight(lightX, m_lights.glLightCount, (params->glFeatures & ViewerParams::kAdvancedLighting) != 0);
  ++m_lights.glLightCount;
  glPopMatrix();
}

void VeskDrawGLshadingLight(LightX* light, int number, bool spotAsTexture) {
  if (!light || number < 0 || number >= kMaxGLLights) return;
  const int type = light->getLightType();
  if (type != LightX::POINT && type != LightX::DIRECTIONAL && type != LightX::SPOT) return;
  const GLenum id = GLenum(GL_LIGHT0 + number);
  const float position[4] = {0, 0, 1, type == LightX::DIRECTIONAL ? 0.0f : 1.0f};
  glLightfv(id, GL_POSITION, position);
  bool projected = false;
  if (type != LightX::SPOT) {
    glLightf(id, GL_SPOT_CUTOFF, 180);
  } else {
    const float direction[3] = {0, 0, -1};
    glLightfv(id, GL_SPOT_DIRECTION, direction);
    double inner = 0, outer = 0;
    light->getSpotAngles(0, &inner, &outer);
    if (spotAsTexture) {
      double innerRadians = 0, outerRadians = 0;
      light->getSpotAngles(1, &innerRadians, &outerRadians);
      VeskPrepareSpotTex(number, float(innerRadians), float(outerRadians));
      glLightf(id, GL_SPOT_CUTOFF, 180);
      glLightf(id, GL_SPOT_CUTOFF, kProjectedSpotCutoff);
      glLightf(id, GL_SPOT_EXPONENT, 0);
      recordProjectedSpot(number, float(outerRadians));
      projected = true;
    } else {
      glLightf(id, GL_SPOT_EXPONENT, spotExponent(inner, outer));
      const double limited = outer > kSpotCutoffLimit ? kSpotCutoffLimit : (outer < -1.0 ? -1.0 : outer);
      glLightf(id, GL_SPOT_CUTOFF, float(limited + 1.0));
    }
  }
  const Color& c = light->getColor();
  const float k = float(light->getIntensity());
  const float none[4] = {0, 0, 0, 0};
  const float colour[4] = {c.r * k, c.g * k, c.b * k, 1};
  glLightfv(id, GL_AMBIENT, none);
  glLightfv(id, GL_DIFFUSE, colour);
  glLightfv(id, GL_SPECULAR, colour);
  if (projected) return;  // lit in its own pass
  glEnable(id);
  if (m_lights.enabledCount < kMaxGLLights) m_lights.enabledLights[m_lights.enabledCount++] = number;
}
