/*
 * Carries camera values in two groups, placement and optics, between a snapshot and a camera. The
 * all-values calls go through the camera, which calls back the take or give methods here; the
 * extra-values calls handle the optics directly. Values pass through the camera's virtual getters
 * and setters, so its range checks apply.
 */
#include "scene/CameraCache.h"

#include "scene/Camera.h"

CameraCache& CameraCache::operator=(const CameraCache& other) {
  eye = other.eye;
  target = other.target;
  distance = other.distance;
  tumbleLeftRight = other.tumbleLeftRight;
  tumbleUpDown = other.tumbleUpDown;
  roll = other.roll;
  return *this;
}

void CameraCache::Initialize() {
  eye = Vector3(0.0, 0.0, 100.0);
  target = Vector3(0.0, 0.0, 0.0);
  distance = 100.0;
  tumbleLeftRight = 0.0;
  tumbleUpDown = 0.0;
  roll = 0.0;
}

void CameraCache::getAllValues(Camera* camera) { camera->collectCacheValues(this, true); }

void CameraCache::setAllValues(Camera* camera) { camera->setFromCacheValues(this, true); }

void CameraCache::getExtraValues(Camera* camera) { takeOptics(camera); }

void CameraCache::setExtraValues(Camera* camera) { giveOptics(camera); }

void CameraCache::takePlacement(Camera* camera) {
  eye = camera->getEye();
  target = camera->getTarget();
  distance = camera->getDistance();
  tumbleLeftRight = camera->getTumbleLeftRight();
  tumbleUpDown = camera->getTumbleUpDown();
  roll = camera->getRoll();
}

void CameraCache::takeOptics(Camera* camera) {
  mode = camera->getCameraMode();
  projection = camera->getProjectionType();
  // getLensType copies the whole buffer, so kLensTypeSize must be equal in both classes.
  camera->getLensType(lensType);
  aperture = camera->getAperture();
  aspect = camera->getAspectRatio();
  orthoWidth = camera->getOrthoWidth();
}

void CameraCache::givePlacement(Camera* camera) const {
  camera->setEye(eye);
  camera->setTarget(target);
  camera->setDistance(distance);
  camera->setTumbleLeftRight(tumbleLeftRight);
  camera->setTumbleUpDown(tumbleUpDown);
  camera->setRoll(roll);
}

void CameraCache::giveOptics(Camera* camera) const {
  // A snapshot whose optics were never taken still sets mode 0, ORBIT, projection 0, PERSPECTIVE,
  // and an empty lens type.
  camera->setCameraMode(mode);
  camera->setProjectionType(projection);
  camera->setLensType(lensType);
  // The results are ignored here: a refused value leaves the camera's own in place.
  camera->setAperture(aperture);
  camera->setAspectRatio(aspect);
  camera->setOrthoWidth(orthoWidth);
}
