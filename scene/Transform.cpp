/*
 * Holds a placement as four channels and as a matrix, each with a stale flag, and converts only
 * when the other form is asked for. Setting a channel makes the matrix stale, and setting the
 * matrix makes the channels stale. Channel setters first derive any pending channels, so both
 * flags are never set at once and one form is always current. Matrices act on row vectors here: in
 * a product the left factor applies first.
 */
#include "scene/Transform.h"

#include <cctype>
#include <cmath>
#include <cstring>

namespace {

void copyOrder(char (&out)[4], const char* order) {
  // Clearing all four bytes keeps the text terminated after a three-letter copy, and leaves zeros
  // for missing letters, which step treats as no operation.
  std::memset(out, 0, sizeof out);
  if (order) std::strncpy(out, order, sizeof out - 1);
}

}  // namespace

Transform::Transform(const char* operationOrder, const char* rotationOrder) {
  copyOrder(operationPriority, operationOrder);
  copyOrder(rotationPriority, rotationOrder);
  cachedMatrix = Matrix4::identity();
  reSet();
}

Transform::Transform(const Matrix4& m, Vector3 origin, const char* operationOrder, const char* rotationOrder)
    : Transform(operationOrder, rotationOrder) {
  originChannel = origin;
  translationChannel = m.origin() - origin;
  Matrix4 rows = Matrix4::identity();
  for (int i = 0; i < 3; ++i) {
    double length = 0.0;
    // Each row splits into length and direction: (0, 3, 0) gives scale 3 and the direction (0, 1,
    // 0).
    Vector3 axis = unit(m.axis(i), &length);
    if (length == 0.0) {
      // A collapsed axis gets its own unit direction back.
      axis = Vector3::zero();
      axis[i] = 1.0;
      length = 1.0;
    }
    scaleChannel[i] = length;
    for (int j = 0; j < 3; ++j) rows.m[i][j] = axis[j];
  }
  rows.fastDecompose(&rotationChannel.x, &rotationChannel.y, &rotationChannel.z, rotationPriority);
}

void Transform::reSet() {
  originChannel = Vector3::zero();
  translationChannel = Vector3::zero();
  rotationChannel = Vector3::zero();
  scaleChannel = Vector3(1.0, 1.0, 1.0);
  channelsStale = 0;
  matrixStale = 1;
}

void Transform::setOperationPriority(const char* order) { copyOrder(operationPriority, order); }

void Transform::setRotationPriority(const char* order) { copyOrder(rotationPriority, order); }

void Transform::setScale(const Vector3& v) {
  deriveIfStale();
  scaleChannel = v;
  matrixStale = 1;
}

void Transform::setRotation(const Vector3& v) {
  deriveIfStale();
  rotationChannel = v;
  matrixStale = 1;
}

void Transform::setTranslation(const Vector3& v) {
  deriveIfStale();
  translationChannel = v;
  matrixStale = 1;
}

void Transform::setOrigin(const Vector3& v) {
  // The derivation composes with the origin, so a pending matrix must yield its translation under
  // the old origin before the new one is stored.
  deriveIfStale();
  originChannel = v;
  matrixStale = 1;
}

const Vector3& Transform::scale() {
  deriveIfStale();
  return scaleChannel;
}

const Vector3& Transform::rotation() {
  deriveIfStale();
  return rotationChannel;
}

const Vector3& Transform::translation() {
  deriveIfStale();
  return translationChannel;
}

const Vector3& Transform::origin() {
  deriveIfStale();
  return originChannel;
}

const Matrix4& Transform::matrix() {
  if (matrixStale) {
    cachedMatrix = compose(translationChannel);
    matrixStale = 0;
  }
  return cachedMatrix;
}

void Transform::setMatrix(const Matrix4& m) {
  cachedMatrix = m;
  matrixStale = 0;
  channelsStale = 1;
}

Matrix4 Transform::step(char letter, const Vector3& p, const Vector3& translationValue) const {
  // The cast matters because tolower is undefined for negative char values other than EOF.
  switch (std::tolower(static_cast<unsigned char>(letter))) {
    case 's':
      return Matrix4::translation(-p.x, -p.y, -p.z) * Matrix4::scale(scaleChannel.x, scaleChannel.y, scaleChannel.z) *
             Matrix4::translation(p.x, p.y, p.z);
    case 'r':
      return Matrix4::translation(-p.x, -p.y, -p.z) *
             Matrix4::rotation(rotationChannel.x, rotationChannel.y, rotationChannel.z, rotationPriority) *
             Matrix4::translation(p.x, p.y, p.z);
    case 't': return Matrix4::translation(translationValue.x, translationValue.y, translationValue.z);
    default:
      // Not an operation: the step does nothing.
      return Matrix4::identity();
  }
}

Matrix4 Transform::compose(const Vector3& translationValue) const {
  // From the last letter to the first; each later step acts about the origin
  // point as the earlier steps moved it.
  Matrix4 m = Matrix4::identity();
  Vector3 pivot = originChannel;
  for (int i = 2; i >= 0; --i) {
    m = m * step(operationPriority[i], pivot, translationValue);
    // With order "srt", origin (1, 0, 0) and translation (5, 0, 0), the move comes first and takes
    // the pivot to (6, 0, 0); rotation and scale then act about that point.
    pivot = m * originChannel;
  }
  return m;
}

bool Transform::rotatesBeforeScaling() const {
  const char* r = nullptr;
  const char* s = nullptr;
  for (const char* c = operationPriority; *c; ++c) {
    const int lower = std::tolower(static_cast<unsigned char>(*c));
    if (lower == 'r' && !r) r = c;
    if (lower == 's' && !s) s = c;
  }
  // The later letter applies first.
  return r && s && r > s;
}

Transform Transform::interpolate(Transform& other, double t) {
  // The channels are read directly below, so both sides must be derived first; this may update
  // other, which is why it is not const.
  deriveIfStale();
  other.deriveIfStale();
  Transform result("trs", "xyz");
  result.setOrigin(originChannel.interpolate(other.originChannel, t));
  result.setScale(scaleChannel.interpolate(other.scaleChannel, t));
  result.setTranslation(translationChannel.interpolate(other.translationChannel, t));
  result.setRotation(rotationChannel.interpolate(other.rotationChannel, t));
  return result;
}

bool Transform::isClose(Transform& other, double tolerance) {
  deriveIfStale();
  other.deriveIfStale();
  const Vector3* mine[3] = {&translationChannel, &rotationChannel, &scaleChannel};
  const Vector3* theirs[3] = {&other.translationChannel, &other.rotationChannel, &other.scaleChannel};
  for (int c = 0; c < 3; ++c)
    for (int i = 0; i < 3; ++i) {
      const double d = (*mine[c])[i] - (*theirs[c])[i];
      // Written as a negated test so that a NaN difference counts as not close. Angles compare as
      // plain numbers: 0 and 360 degrees differ by 360.
      if (!(d <= tolerance && -d <= tolerance)) return false;
    }
  return true;
}

Transform Transform::calcOrientTransform(Transform* other, bool fromPivots, bool scaleToDistance) {
  Transform result("trs", "xyz");
  Vector3 from = translation();
  Vector3 to = other->translation();
  if (fromPivots) {
    // The direct read of the origin is current because translation() above has already derived the
    // channels.
    from += originChannel;
    to += other->origin();
  }
  double length = 0.0;
  // Negated because the node looks along its -z axis, so its +z row must point away from the
  // target.
  const Vector3 forward = -unit(to - from, &length);
  // Looking straight up or down the usual up vector gives no side axis; the
  // picture's top then leans away from the view along -z (looking down) or
  // towards it (looking up), as a level camera tilted by 90 degrees would.
  const bool vertical =
      std::fabs(forward.x) < 0.0001 && std::fabs(forward.z) < 0.0001 && std::fabs(forward.y) >= 0.0001;
  const Vector3 up = vertical ? Vector3(-1.0, 0.0, 0.0) : Vector3(0.0, 1.0, 0.0);
  const Vector3 side = unit(forward ^ up);
  const Vector3 upAxis = unit(forward ^ side);
  const Matrix4 rows(Vector3::zero(), side, upAxis, forward);
  Vector3 angles;
  rows.fastDecompose(&angles.x, &angles.y, &angles.z, "xyz");
  // The cross products leave side and upAxis turned about the view axis, and z, the last letter,
  // applies first, so adding to it corrects that turn alone. Looking along -z, forward is (0, 0,
  // 1), side (-1, 0, 0) and upAxis (0, -1, 0): a half turn, which 180 completes to no rotation.
  // Looking straight down, the extra 90 brings the top to -z.
  angles.z += vertical ? 90.0 : 180.0;
  result.setRotation(angles);
  if (scaleToDistance) result.setScale(Vector3(length, length, length));
  return result;
}
