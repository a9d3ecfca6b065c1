// Shared pieces of the material shader tests: a light of fixed answers and a
// sample facing the eye.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/Color.h"
#include "scene/LightX.h"
#include "scene/ShadingInfo.h"

namespace shadertest {

// A light whose three shading answers are set by the test: the specular
// answer is the tint (or the light's colour) times `specularTerm`.
class FixedLight : public LightX {
 public:
  float shadow = 1.0f;
  float diffuseTerm = 1.0f;
  float specularTerm = 0.0f;

  FixedLight(Scene* scene, const char* name) : LightX(scene, name) {}
  float shadowFactor(const Vector3&) override { return shadow; }
  float diffuseIllumination(const Vector3&, const Vector3&) override { return diffuseTerm; }
  Color specularIllumination(const Vector3&, const Vector3&, const Vector3&, double, const Color* tint) override {
    const Color& c = tint ? *tint : getColor();
    return Color(c.r * specularTerm, c.g * specularTerm, c.b * specularTerm, c.a * specularTerm);
  }
};

// A sample at the origin facing the eye at (0, 0, 10) with the texture box
// (u0, v0)-(u1, v1); u grows along x and v along y; corners 0.1 around it.
inline ShadingInfo facingSample(double u0, double v0, double u1, double v1) {
  ShadingInfo s;
  s.position = Vector3(0, 0, 0);
  s.normal = Vector3(0, 0, 1);
  s.eye = Vector3(0, 0, 10);
  s.uvMin = Vector3(u0, v0, 0);
  s.uvMax = Vector3(u1, v1, 0);
  s.texCoord = Vector3(1, 0, 0);
  s.texCoord2 = Vector3(0, 1, 0);
  for (int c = 0; c < 4; ++c) {
    s.cornerPositions[c] = Vector3(c & 1 ? 0.1 : -0.1, c & 2 ? 0.1 : -0.1, 0);
    s.cornerNormals[c] = Vector3(0, 0, 1);
  }
  return s;
}

inline void expectColor(const Color& got, const Color& want, const std::string& what, double tolerance = 1e-5) {
  EXPECT_NEAR(got.r, want.r, tolerance) << what;
  EXPECT_NEAR(got.g, want.g, tolerance) << what;
  EXPECT_NEAR(got.b, want.b, tolerance) << what;
  EXPECT_NEAR(got.a, want.a, tolerance) << what;
}

}  // namespace shadertest
