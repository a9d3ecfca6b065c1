// Light: the base of the scene's lights, a camera that shines.
//
// Placed and aimed like a camera, by its transform channels: the world
// matrix's origin is its position and it shines along its local -z axis. The
// software renderer's material shading asks it three questions per surface
// sample; ambient lights are left to the shading itself.
#pragma once

#include "core/Color.h"
#include "scene/Camera.h"

class Light : public Camera {
 public:
  Light(Scene* scene, int kind, const char* name);
  Light(Scene* scene, int kind, const char* name, const Light* source);
  Light(Scene* scene, int kind, const Light* source, int copyMode);

  int memberType() const override { return kLight; }
  // The camera defaults, then placed by the transform channels.
  void reset() override;

  // The share of the light that reaches a world point past the shadow map:
  // 1 fully lit.
  virtual float shadowFactor(const Vector3& point) = 0;
  // The diffuse term at a world point with that world normal, at least 0.
  virtual float diffuseIllumination(const Vector3& point, const Vector3& normal) = 0;
  // The specular colour seen from eyePoint; `color` replaces the light's own
  // colour when given.
  virtual Color specularIllumination(const Vector3& eyePoint, const Vector3& point, const Vector3& normal,
                                     double exponent, const Color* color) = 0;
  virtual int getLightType() const = 0;
};
