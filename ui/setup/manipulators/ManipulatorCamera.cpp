// The manipulator's camera moves: each set-up stores what the drag starts
// from, each move sets the camera from those values and the whole offset
// since the press (or a keyboard step), so a drag back to its press point
// restores the camera exactly.
#include <algorithm>
#include <cmath>

#include "scene/Camera.h"
#include "scene/SceneX.h"
#include "ui/setup/manipulators/Manipulator.h"

namespace {

// Degrees per full-frame drag of a tumble; a hand-held camera turns slower.
constexpr double kTumbleDegrees = 200.0;
constexpr double kHandheldTumbleDegrees = 67.0;
// Track and dolly speeds by camera mode.
constexpr double kHandheldTrack = 0.52, kLookAtTrack = 0.67, kOrbitTrack = 2.0;
constexpr double kHandheldDolly = 0.67, kLookAtDolly = 1.0, kOrbitDolly = 2.0;
// The slide scale of a scene that has no box (no objects): the size of the
// view a new camera frames.
constexpr double kEmptySceneScale = 100.0;

// The camera's own axes: rows 0 to 2 of its local transform's matrix.
Vector3 cameraAxis(Camera* camera, int i) { return camera->localTransform().matrix().axis(i); }

bool perspective(Camera* camera) { return camera->getProjectionType() == Camera::PERSPECTIVE; }

void setFirst(qrArrayClass<Vector3>& list, const Vector3& v) {
  if (list.count < 1) list.add(v);
  list[0] = v;
}

void setPoints(qrArrayClass<Vector3>& list, const Vector3& a, const Vector3& b) {
  list.count = 0;
  list.add(a);
  list.add(b);
}

}  // namespace

double Manipulator::sceneScale() const {
  SceneX* s = scene();
  if (s) {
    const Bounds3 box = s->bounds();
    if (!box.isNull()) return (box.maxCorner() - box.minCorner()).length();
  }
  // A scene without objects has only the empty box, whose corners would
  // make every move useless: the camera's own distance stands in.
  const double d = camera ? (camera->getEye() - camera->getTarget()).length() : 0.0;
  return d > 0.0 && std::isfinite(d) ? d : kEmptySceneScale;
}

void Manipulator::cameraTumbleSetup() {
  if (!camera) return;
  switch (camera->getCameraMode()) {
    case Camera::ORBIT:
    case Camera::HANDHELD:
      savedAngles = Vector3(camera->getTumbleLeftRight(), camera->getTumbleUpDown(), camera->getRoll());
      break;
    case Camera::LOOKAT:
      savedAngles = camera->getEye() - camera->getTarget();
      setFirst(axesX, cameraAxis(camera, 0));
      setFirst(axesY, cameraAxis(camera, 1));
      break;
    default: break;
  }
}

void Manipulator::cameraTumbleMove(double x, double y, int step) {
  if (!camera) return;
  const int cameraMode = camera->getCameraMode();
  const double f = cameraMode == Camera::HANDHELD ? kHandheldTumbleDegrees : kTumbleDegrees;
  const double a = step ? x : f * dxn(x);
  const double b = step ? y : f * dyn(y);
  if (cameraMode == Camera::ORBIT || cameraMode == Camera::HANDHELD) {
    camera->setTumbleLeftRight(savedAngles.x - a);
    camera->setTumbleUpDown(savedAngles.y + b);
  } else if (cameraMode == Camera::LOOKAT && axesX.count > 0 && axesY.count > 0) {
    // A drag turns by a hundredth of a radian per degree of drag; a
    // keyboard step turns by its degrees, about the same axes as a drag.
    const Vector3 r = step ? -degreesToRadians(a) * unit(axesY[0]) + degreesToRadians(b) * unit(axesX[0])
                           : (-0.01 * a) * axesY[0] + (0.01 * b) * axesX[0];
    const Vector3 turned = Matrix4::rotation(r) * savedAngles;
    camera->setEye(camera->getTarget() + turned);
  }
}

void Manipulator::cameraRollSetup() {
  if (camera) savedAngles.z = camera->getRoll();
}

void Manipulator::cameraRollMove(double x, double, int step) {
  if (camera) camera->setRoll(savedAngles.z + (step ? x : kTumbleDegrees * dxn(x)));
}

void Manipulator::cameraTrackSetup() {
  if (!camera) return;
  double k = 0;
  switch (camera->getCameraMode()) {
    case Camera::ORBIT:
      setFirst(savedPoints, camera->getTarget());
      k = perspective(camera) ? camera->getDistance() * 0.5 * camera->getAperture() / camera->getLens()
                              : camera->getOrthoWidth() * 0.5;
      break;
    case Camera::HANDHELD:
    case Camera::LOOKAT:
      setPoints(savedPoints, camera->getEye(), camera->getTarget());
      k = perspective(camera) ? sceneScale() : camera->getOrthoWidth() * 0.5;
      break;
    default: return;
  }
  setFirst(axesX, -k * cameraAxis(camera, 0));
  setFirst(axesY, -(k / camera->getAspectRatio()) * cameraAxis(camera, 1));
}

void Manipulator::cameraTrackMove(double x, double y, int step) {
  if (!camera || axesX.count < 1 || axesY.count < 1 || savedPoints.count < 1) return;
  const int cameraMode = camera->getCameraMode();
  double f = kOrbitTrack;
  if (cameraMode == Camera::HANDHELD) f = kHandheldTrack;
  if (cameraMode == Camera::LOOKAT) f = kLookAtTrack;
  const Vector3 d = step ? x * unit(axesX[0]) + y * unit(axesY[0]) : (f * dxn(x)) * axesX[0] + (f * dyn(y)) * axesY[0];
  switch (cameraMode) {
    case Camera::ORBIT: camera->setTarget(savedPoints[0] + d); break;
    case Camera::HANDHELD: camera->setEye(savedPoints[0] + d); break;
    case Camera::LOOKAT:
      if (savedPoints.count < 2) return;
      camera->setEye(savedPoints[0] + d);
      camera->setTarget(savedPoints[1] + d);
      break;
    default: break;
  }
}

void Manipulator::cameraDollySetup() {
  if (!camera) return;
  savedOrthoWidth = camera->getOrthoWidth();
  switch (camera->getCameraMode()) {
    case Camera::HANDHELD:
    case Camera::LOOKAT:
      setFirst(axesX, -sceneScale() * cameraAxis(camera, 2));
      setPoints(savedPoints, camera->getEye(), camera->getTarget());
      break;
    case Camera::ORBIT: setFirst(savedPoints, Vector3(0, 0, camera->getDistance())); break;
    default: break;
  }
}

void Manipulator::cameraDollyMove(double, double y, int step) {
  if (!camera) return;
  const int cameraMode = camera->getCameraMode();
  double f = kOrbitDolly;
  if (cameraMode == Camera::HANDHELD) f = kHandheldDolly;
  if (cameraMode == Camera::LOOKAT) f = kLookAtDolly;
  const double c = f * dyn(y);
  camera->setOrthoWidth(std::max(step ? savedOrthoWidth - y : savedOrthoWidth * std::exp(-c), minimumOrthoWidth));
  if (savedPoints.count < 1) return;
  if (cameraMode == Camera::HANDHELD || cameraMode == Camera::LOOKAT) {
    if (axesX.count < 1 || savedPoints.count < 2) return;
    // A keyboard step moves by its vertical part, as the distance and the
    // ortho width take it: up comes closer.
    const Vector3 d = step ? y * unit(axesX[0]) : c * axesX[0];
    camera->setEye(savedPoints[0] + d);
    if (cameraMode == Camera::LOOKAT) camera->setTarget(savedPoints[1] + d);
  } else if (cameraMode == Camera::ORBIT) {
    const double saved = savedPoints[0].z;
    camera->setDistance(std::max(step ? saved - y : saved * std::exp(-c), dollyStop));
  }
}
