/*
 * Turns a viewer pixel into a camera ray and finds the nearest object along it. The object,
 * property and material picks all go through VeskViewportPick, which builds the ray with
 * VeskViewportRay and walks the camera's scene with VeskRayPick. Object and element travel as a
 * pair that is reset to null and -1 before the walk, so a miss leaves no stale answer.
 */
#include "app/api/VeskPick.h"

#include "app/TorvaApp.h"
#include "render/driver/TorvaRenderer.h"
#include "scene/Camera.h"
#include "scene/Object.h"
#include "scene/SceneX.h"

namespace {

// Where a click lies along one axis of the viewer, 0 to 1. A viewer one
// pixel across has only its centre. A frame measured downwards (the Set-Up
// window's viewers give bottom below top, so height and offset are both
// negative) gives the same fraction as the one measured upwards.
double viewerFraction(int at, int size) { return size > 1 || size < 0 ? static_cast<double>(at) / (size - 1) : 0.5; }

// With no application object there is no track manager to ask, and every object counts as visible.
bool visibleNow(Object* object) {
  TorvaApp* app = GetApp();
  return !app || app->trackManager.IsObjectVisible(object);
}

// Restores the camera's aspect ratio when the pick is done with it.
class AspectRestore {
 public:
  explicit AspectRestore(Camera* c) : camera(c), kept(c->getAspectRatio()) {}
  ~AspectRestore() { camera->setAspectRatio(kept); }
  AspectRestore(const AspectRestore&) = delete;
  AspectRestore& operator=(const AspectRestore&) = delete;

 private:
  Camera* camera;
  double kept;
};

}  // namespace

bool VeskRayPick(SceneX* scene, Ray& ray, Object** object, int* element) {
  *object = nullptr;
  *element = -1;
  // This start value and the strict comparison below give both the cutoff and the tie rule; with
  // <= a later object would win a tie.
  double best = 1.0;
  for (int i = 0; scene && i < scene->objectCount(); ++i) {
    auto* candidate = dynamic_cast<Object*>(scene->object(i));
    if (!candidate || !candidate->isEnabled() || !visibleNow(candidate)) continue;
    int hitElement = -1;
    double t = 1.0;
    if (candidate->intersectsRay(ray, &hitElement, &t) && t < best) {
      *object = candidate;
      *element = hitElement;
      best = t;
    }
  }
  return *object != nullptr;
}

Ray VeskViewportRay(Camera* camera, int width, int height, int x, int y, bool matchRenderAspect) {
  // In a viewer 101 pixels wide, x = 25 gives u = 25 / 100 = 0.25. Nothing is clamped, so a pixel
  // outside the viewer gives a fraction outside 0 to 1.
  double u = viewerFraction(x, width), v = viewerFraction(y, height);
  TorvaApp* app = GetApp();
  TorvaRenderer* renderer = app ? app->GetRenderer() : nullptr;
  // Must stand before the aspect is changed below. It restores only after the return statement has
  // made the ray, which therefore still sees the changed aspect.
  AspectRestore restore(camera);
  // Without a renderer the render frame is the camera's own.
  double frameAspect = camera->getAspectRatio();
  if (renderer) {
    double w = 0, h = 0;
    renderer->GetRenderSize(w, h);
    // Fractions of a pixel are dropped before the ratio is taken; a size below one pixel leaves
    // frameAspect at the camera's own.
    const long wholeW = static_cast<long>(w), wholeH = static_cast<long>(h);
    double pixelAspect = renderer->GetRenderPixelAspectRatio();
    if (wholeW > 0 && wholeH > 0) {
      const double renderAspect = static_cast<double>(wholeW) / wholeH;
      if (matchRenderAspect) {
        camera->setAspectRatio(renderAspect);
        pixelAspect = 1.0;
      }
      frameAspect = pixelAspect * renderAspect;
    }
  }
  // Read again because matchRenderAspect may have changed it. With a = 2.0 and frameAspect = 1.6,
  // r is 1.25, and u = 0.9 becomes 0.5 + 0.4 * 1.25 = 1.0.
  const double a = camera->getAspectRatio();
  if (frameAspect > 0 && a > frameAspect) {
    const double r = a / frameAspect;
    u = 0.5 - (0.5 - u) * r;
    v = 0.5 - r * (0.5 - v);
  }
  return camera->ray(u, v);
}

bool VeskViewportPick(Camera* camera, int width, int height, int x, int y, Object** object, int* element,
                      bool matchRenderAspect) {
  // The camera must not be null. A camera whose scene is no SceneX gives a null scene, which picks
  // nothing.
  Ray ray = VeskViewportRay(camera, width, height, x, y, matchRenderAspect);
  return VeskRayPick(dynamic_cast<SceneX*>(camera->scene()), ray, object, element);
}

Object* VeskObjectPick(Camera* camera, int width, int height, int x, int y, bool matchRenderAspect) {
  Object* object = nullptr;
  int element = -1;
  VeskViewportPick(camera, width, height, x, y, &object, &element, matchRenderAspect);
  return object;
}

int VeskPropertyPick(Camera* camera, int width, int height, int x, int y, Object** out) {
  Object* object = nullptr;
  int element = -1;
  const bool hit = VeskViewportPick(camera, width, height, x, y, &object, &element, false);
  // Written on a miss too, as null, so the caller's old pointer does not survive.
  if (out) *out = object;
  return hit ? object->getElementProperty(element, true) : -1;
}

int VeskPropertyPick(Camera* camera, int width, int height, int x, int y) {
  return VeskPropertyPick(camera, width, height, x, y, nullptr);
}

SurfaceMaterial* VeskMaterialPick(Camera* camera, int width, int height, int x, int y) {
  Object* object = nullptr;
  int element = -1;
  if (!VeskViewportPick(camera, width, height, x, y, &object, &element, false)) return nullptr;
  return object->getElementMtl(element, true);
}
