/*
 * Keeps a camera's placement and optics and turns the placement, by the current mode, into the
 * matrix of its local transform. The setters only store values; localTransform rebuilds the matrix
 * at each request, so a change shows at the next one. setPlacementFromMatrix goes the other way
 * and solves a matrix for the eye, target or tumbles and roll. The range-checked optics setters
 * return -1 and keep the old value, so later divisions by lens or aspect ratio get a positive
 * number.
 */
#include "scene/Camera.h"

#include <cmath>
#include <cstring>

#include "scene/CameraCache.h"

namespace {

// A NaN fails the comparison and an infinity the second test.
bool positiveFinite(double v) { return v > 0.0 && std::isfinite(v); }

Matrix4 rollMatrix(double degrees) { return Matrix4::rotation(0.0, 0.0, degrees, "xyz"); }

}  // namespace

// Virtual calls made while this constructor runs stop at Camera, so a derived class has to set its
// own defaults.
Camera::Camera(Scene* scene, int memberKind, const char* name) : DAGNode(scene, memberKind, name) { Camera::reset(); }

// The base constructor copies the node part, copyFields the rest; source must not be null.
Camera::Camera(Scene* scene, int memberKind, const char* name, const Camera* source)
    : DAGNode(scene, memberKind, name, source) {
  copyFields(*source);
}

Camera::Camera(Scene* scene, int memberKind, const Camera* source, int copyMode)
    : DAGNode(scene, memberKind, source, copyMode) {
  copyFields(*source);
}

void Camera::reset() {
  // Aperture before lens; the mode is TRANSFORM while the transform is
  // touched, so that nothing rebuilds its matrix meanwhile.
  setAperture(35.0);
  setLens(50.0);
  setAspectRatio(1.0);
  setOrthoWidth(400.0);
  setEye(Vector3(0.0, 0.0, 100.0));
  setTarget(Vector3(0.0, 0.0, 0.0));
  setDistance(100.0);
  setTumbleLeftRight(0.0);
  setTumbleUpDown(0.0);
  setRoll(0.0);
  setClipDistance(1.0, 30000.0);
  setCameraMode(TRANSFORM);
  setProjectionType(PERSPECTIVE);
  setLensType("3");
  setUnderScanBorder(0.0);
  setScaleVertically(false);
  transform.setOperationPriority("trs");
  transform.setRotationPriority("zyx");
}

// copyFields overwrites the lens type too, so the old text is kept aside and put back.
void Camera::copyParams(const Camera& other) {
  char keep[kLensTypeSize];
  std::memcpy(keep, lensType, sizeof keep);
  copyFields(other);
  std::memcpy(lensType, keep, sizeof keep);
}

// copyParams is virtual, so a derived class's version runs here and the lens type stays.
void Camera::assign(const Camera& other) {
  DAGNode::assign(other);
  copyParams(other);
}

// The self test also keeps memcpy from getting one buffer as both source and destination.
Camera& Camera::operator=(const Camera& other) {
  if (this != &other) copyFields(other);
  return *this;
}

// Writes the members directly, without the virtual setters, so the constructors can use it. A new
// camera field must be added here or copies will lose it.
void Camera::copyFields(const Camera& o) {
  cameraMode = o.cameraMode;
  projectionType = o.projectionType;
  std::memcpy(lensType, o.lensType, sizeof lensType);
  lens = o.lens;
  aperture = o.aperture;
  aspectRatio = o.aspectRatio;
  nearClip = o.nearClip;
  farClip = o.farClip;
  orthoWidth = o.orthoWidth;
  eye = o.eye;
  target = o.target;
  distance = o.distance;
  tumbleLeftRight = o.tumbleLeftRight;
  tumbleUpDown = o.tumbleUpDown;
  roll = o.roll;
  underScanBorder = o.underScanBorder;
  scaleVertically = o.scaleVertically;
}

// Clearing all 32 bytes first guarantees a closing zero, as strncpy writes at most 31. Null gives
// an empty text. The text must not lie inside lensType, which is cleared before the copy.
void Camera::setLensType(const char* text) {
  std::memset(lensType, 0, sizeof lensType);
  if (text) std::strncpy(lensType, text, sizeof lensType - 1);
}

void Camera::getLensType(char* out) const { std::memcpy(out, lensType, sizeof lensType); }

int Camera::setAspectRatio(double ratio) {
  if (!positiveFinite(ratio)) return -1;
  aspectRatio = ratio;
  return 0;
}

int Camera::setLens(double value) {
  if (!positiveFinite(value)) return -1;
  lens = value;
  return 0;
}

int Camera::setAperture(double value) {
  if (!positiveFinite(value)) return -1;
  aperture = value;
  return 0;
}

int Camera::setOrthoWidth(double width) {
  if (!positiveFinite(width)) return -1;
  orthoWidth = width;
  return 0;
}

int Camera::setFieldOfView(double degrees) {
  // 180 degrees and more would give a lens of zero or less.
  if (!(degrees > 0.0) || !(degrees < 180.0)) return -1;
  // Half the aperture over the lens is the tangent of half the angle: 90 degrees with aperture 35
  // gives a lens of 17.5.
  return setLens((aperture / 2.0) / std::tan(degrees * kDegreesPi / 180.0 / 2.0));
}

// Inverse of setFieldOfView: aperture 35 and lens 50 give 2 * atan(0.35), about 38.6 degrees.
double Camera::getFieldOfView() const { return 2.0 * std::atan2(aperture / 2.0, lens) * 180.0 / kDegreesPi; }

// Centred on the view axis: width 400 at aspect 2 gives -200 to 200 across and -100 to 100 up.
void Camera::getOrthoWindow(double* left, double* right, double* bottom, double* top) const {
  *left = -orthoWidth / 2.0;
  *right = -*left;
  *bottom = *left / aspectRatio;
  *top = -*bottom;
}

// Both distances are tested before either is stored, so a refused pair leaves the old range whole.
int Camera::setClipDistance(double nearDistance, double farDistance) {
  if (!positiveFinite(nearDistance) || !std::isfinite(farDistance) || !(farDistance > nearDistance)) return -1;
  nearClip = nearDistance;
  farClip = farDistance;
  return 0;
}

// Zero is a valid border; the negated comparison also refuses NaN.
int Camera::setUnderScanBorder(double border) {
  if (!(border >= 0.0) || !std::isfinite(border)) return -1;
  underScanBorder = border;
  return 0;
}

bool Camera::placementMatrix(Matrix4* out) const {
  switch (cameraMode) {
    // Products apply left to right: roll about the view axis, back off along z, tumble, then move
    // to the target. With no roll or tumble, distance 100 and the target at the origin, the eye
    // lands at (0, 0, 100).
    case ORBIT:
      *out = rollMatrix(roll) * Matrix4::translation(0.0, 0.0, distance) *
             Matrix4::rotation(tumbleUpDown, tumbleLeftRight, 0.0, "zyx") *
             Matrix4::translation(target.x, target.y, target.z);
      return true;
    // Without the back-off the tumbles turn the camera about its own eye.
    case HANDHELD:
      *out = rollMatrix(roll) * Matrix4::rotation(tumbleUpDown, tumbleLeftRight, 0.0, "zyx") *
             Matrix4::translation(eye.x, eye.y, eye.z);
      return true;
    case LOOKAT: {
      // z points from the target back to the eye, because the camera looks along -z.
      Vector3 z = unit(eye - target);
      if (z.length2() < 1e-5) z = Vector3(0.0, 0.0, 1.0);  // eye on the target
      // World up crossed with z gives the level x axis: z (0, 0, 1) gives x (1, 0, 0).
      Vector3 x = unit(Vector3(0.0, 1.0, 0.0) ^ z);
      if (x.length2() < 1e-5) x = Vector3(1.0, 0.0, 0.0);  // looking straight up or down
      const Vector3 y = unit(z ^ x);
      *out = Matrix4(eye, x, y, z);
      // Multiplied on the left, the roll turns the axes about the camera's own z and leaves the
      // eye in place.
      if (roll != 0.0) *out = rollMatrix(roll) * *out;
      return true;
    }
    default: return false;
  }
}

// In the modes other than TRANSFORM this overwrites whatever matrix the transform held.
Transform& Camera::localTransform() {
  Matrix4 m;
  if (placementMatrix(&m)) transform.setMatrix(m);
  return transform;
}

void Camera::setPlacementFromMatrix(const Matrix4& m) {
  if (cameraMode == TRANSFORM) {
    transform.setMatrix(m);
    return;
  }
  const Vector3 at = m.origin();
  const Vector3 z = unit(m.axis(2));
  const Vector3 x = unit(m.axis(0));
  // A normalised axis has squared length 1; below 0.5 there is no direction to use, and the camera
  // stays unchanged.
  if (z.length2() < 0.5 || x.length2() < 0.5) return;  // no usable axes
  // The roll turns the unrolled x axis towards the unrolled y axis.
  auto rollFrom = [&](const Vector3& x0, const Vector3& y0) {
    // If x lies along y0, this is atan2(1, 0), a roll of 90 degrees.
    return radiansToDegrees(std::atan2(dot(x, y0), dot(x, x0)));
  };
  if (cameraMode == LOOKAT) {
    // Measured before the eye moves, so that the old distance to the target survives.
    double reach = (eye - target).length();
    if (reach < 1e-9) reach = distance > 0.0 ? distance : 1.0;
    setEye(at);
    setTarget(at - z * reach);
    Matrix4 unrolled;
    // placementMatrix reads eye and target, so both must be set by now. The roll is zero only
    // during that call, to get the axes the new roll is measured from.
    const double keep = roll;
    roll = 0.0;
    placementMatrix(&unrolled);
    roll = keep;
    setRoll(rollFrom(unit(unrolled.axis(0)), unit(unrolled.axis(1))));
    return;
  }
  // Orbit and hand-held: the view direction gives the tumbles, z being
  // (cos ud sin lr, -sin ud, cos ud cos lr).
  const double upDown = radiansToDegrees(std::atan2(-z.y, std::sqrt(z.x * z.x + z.z * z.z)));
  const double leftRight = radiansToDegrees(std::atan2(z.x, z.z));
  // Must use the same rotation order as placementMatrix, or the roll would be measured from the
  // wrong axes.
  const Matrix4 tumble = Matrix4::rotation(upDown, leftRight, 0.0, "zyx");
  setTumbleUpDown(upDown);
  setTumbleLeftRight(leftRight);
  setRoll(rollFrom(tumble.axis(0), tumble.axis(1)));
  // Orbit puts the eye at target + z * distance, so the target is solved from the eye and the
  // distance stays.
  if (cameraMode == ORBIT)
    setTarget(at - z * distance);
  else
    setEye(at);
}

void Camera::collectCacheValues(CameraCache* cache, bool withOptics) {
  cache->takePlacement(this);
  if (withOptics) cache->takeOptics(this);
}

// The mode travels with the optics: without them the camera keeps its own mode, and in TRANSFORM
// the given placement does not move it.
void Camera::setFromCacheValues(CameraCache* cache, bool withOptics) {
  cache->givePlacement(this);
  if (withOptics) cache->giveOptics(this);
}
