/*
 * Builds lights on top of Camera: a new one gets its defaults from Light::reset, while both
 * copying constructors keep what Camera takes from the source.
 */
#include "scene/Light.h"

Light::Light(Scene* scene, int memberKind, const char* name) : Camera(scene, memberKind, name) { Light::reset(); }

Light::Light(Scene* scene, int memberKind, const char* name, const Light* source)
    : Camera(scene, memberKind, name, source) {}

Light::Light(Scene* scene, int memberKind, const Light* source, int copyMode)
    : Camera(scene, memberKind, source, copyMode) {}

void Light::reset() {
  Camera::reset();
  transform.setRotationPriority("zyx");
  setCameraMode(TRANSFORM);
}
