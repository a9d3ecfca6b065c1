/*
 * Turns mouse drags into a light's rotation and poses a preview camera. A press stores the pointer
 * position and the light's rotation, and each later move computes both angles afresh from them, so
 * mouseDown must precede mouseMove. Without a light that can turn, both calls do nothing. The
 * camera work shares no state with the drag.
 */
#include "ui/setup/manipulators/LightingManip.h"

#include <algorithm>

#include "app/undo/VeskUndo.h"
#include "scene/Camera.h"
#include "scene/LightX.h"
#include "scene/Transform.h"

namespace {

// The preview camera stands this far from the origin.
constexpr double kPreviewDistance = 9.0;

}  // namespace

LightingManip::LightingManip(Camera* c, const MViewport& v) : camera(c), viewport(v) {}

void LightingManip::reset(Camera* c, const MViewport& v) {
  camera = c;
  viewport = v;
  light = nullptr;
}

bool LightingManip::turnable() const { return light && light->getLightType() != LightX::AMBIENT; }

void LightingManip::mouseDown(double x, double y, int shiftKey) {
  if (!turnable()) return;
  pressX = x;
  pressY = y;
  moved = 0;
  shift = shiftKey;
  tumbleSetup();
}

void LightingManip::mouseMove(double x, double y) {
  if (!turnable()) return;
  // Must run before tumbleMove, while the light still has its old rotation.
  if (!moved) VeskUndoAddModify(light, false);
  tumbleMove(x, y);
  moved = 1;
}

void LightingManip::tumbleSetup() {
  if (light) savedRotation = light->localTransform().rotation();
}

void LightingManip::tumbleMove(double x, double y) {
  if (!light) return;
  const double swing = savedRotation.y + (x - pressX) * 360.0 / (viewport.right - viewport.left);
  // Since top is less than bottom, dragging up lowers the angle: 30 pixels up with top 0 and
  // bottom 180 turns 0 into -30.
  const double tilt =
      std::clamp(savedRotation.x - (y - pressY) * 180.0 / (viewport.top - viewport.bottom), -90.0, 90.0);
  light->localTransform().setRotation(Vector3(tilt, swing, 0.0));
}

void LightingManip::allignCameraTo(Camera* view) {
  if (!camera || !view) return;
  const Vector3 dir = unit(view->getEye() - view->getTarget());
  camera->setCameraMode(view->getCameraMode());
  camera->setProjectionType(Camera::PERSPECTIVE);
  camera->setEye(kPreviewDistance * dir);
  camera->setTarget(Vector3(0, 0, 0));
  camera->setDistance(kPreviewDistance);
  camera->setRoll(view->getRoll());
  camera->setTumbleLeftRight(view->getTumbleLeftRight());
  camera->setTumbleUpDown(view->getTumbleUpDown());
}
