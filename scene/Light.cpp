#include "scene/Light.h"

Light::Light(Scene* scene, int kind, const char* name) : Camera(scene, kind, name) { Light::reset(); }

Light::Light(Scene* scene, int kind, const char* name, const Light* source) : Camera(scene, kind, name, source) {}

Light::Light(Scene* scene, int kind, const Light* source, int copyMode) : Camera(scene, kind, source, copyMode) {}

void Light::reset() {
  Camera::reset();
  transform.setRotationPriority("zyx");
  setCameraMode(TRANSFORM);
}
