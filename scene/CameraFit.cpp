// Moving a camera so that a set of nodes fills its view.
#include <cmath>

#include "scene/Camera.h"
#include "scene/Scene.h"

void Camera::fitAll(double margin) {
  qrArrayClass<SceneMember*> list;
  Scene* s = scene();
  for (int i = 0; i < s->objectCount(); ++i) {
    DAGNode* node = asNode(s->object(i));
    if (node && node->isEnabled()) list.add(node);
  }
  fit(list, margin);
}

void Camera::fitActive(double margin) {
  qrArrayClass<SceneMember*> list;
  Scene* s = scene();
  if (s->selectedCount() > 0) {
    SceneMember* first = s->selected(0);
    if (first && first->isDAGNode()) list.add(first);
  }
  fit(list, margin);
}

void Camera::fitSelected(double margin) {
  qrArrayClass<SceneMember*> list;
  Scene* s = scene();
  for (int i = 0; i < s->selectedCount(); ++i) {
    SceneMember* member = s->selected(i);
    if (!member || !member->isDAGNode()) continue;
    DAGNode* node = asNode(member);
    if (!node) continue;
    if (node->children() == 0) {
      list.add(node);
      continue;
    }
    for (int c = 0; c < node->children(); ++c) {
      DAGNode* child = node->child(c);
      if (child && child->isDAGNode()) list.add(child);
    }
  }
  fit(list, margin);
}

void Camera::fit(qrArrayClass<SceneMember*> members, double margin) {
  Bounds3 box;
  qrArrayClass<Vector3> points;
  for (int i = 0; i < members.count; ++i) {
    DAGNode* node = asNode(members.data[i]);
    if (!node) continue;
    const Bounds3 local = node->localBounds(0);
    // An object without geometry has the empty box, whose 1e20 corners
    // would send the camera away: it has nothing to show, so it is skipped.
    if (local.isNull()) continue;
    Vector3 corners[8];
    local.getBoundingBox(corners);
    const Matrix4& nodeWorld = node->worldMatrix();
    for (const Vector3& corner : corners) {
      const Vector3 p = nodeWorld * corner;
      box.expand(p);
      points.add(p);
    }
  }
  if (points.count > 0) fitParams(box, points, margin);
}

void Camera::fitBounds(Bounds3& bounds, qrArrayClass<Vector3>& points, double margin) {
  fitParams(bounds, points, margin);
}

void Camera::fitParams(Bounds3& bounds, qrArrayClass<Vector3>& points, double margin) {
  if (points.count == 0) return;
  Bounds3 box = bounds;
  if (box.isNull())
    for (int i = 0; i < points.count; ++i) box.expand(points.data[i]);
  const Vector3 centre((box.minX + box.maxX) / 2.0, (box.minY + box.maxY) / 2.0, (box.minZ + box.maxZ) / 2.0);

  // Aim at the centre first.
  const Matrix4 before = worldMatrix();
  switch (cameraMode) {
    case HANDHELD: {
      // Sideways only: the centre comes onto the view axis, the view
      // direction stays.
      const Vector3 d = centre - before.origin();
      const Vector3 ax = unit(before.axis(0)), ay = unit(before.axis(1));
      setEye(getEye() + ax * dot(d, ax) + ay * dot(d, ay));
      break;
    }
    case LOOKAT:
      setTarget(centre);
      setEye(centre + before.axis(2));
      break;
    case ORBIT: setTarget(centre); break;
    default: break;
  }

  // Then back off until every point is inside the field of view.
  const Matrix4 cameraWorld = worldMatrix();
  Matrix4 toCamera = cameraWorld;
  if (toCamera.invert() != 0) return;
  const double g = 2.0 * lens / aperture;
  const double grow = 1.0 + margin;
  Bounds3 seen;
  double backOff = -1e20;
  for (int i = 0; i < points.count; ++i) {
    const Vector3 p = toCamera * points.data[i];
    seen.expand(p);
    const double ax = std::fabs(p.x), ay = std::fabs(p.y);
    double s;
    if (!scaleVertically)
      s = ax <= ay * aspectRatio ? ay * aspectRatio : ax;
    else
      s = ay <= ax / aspectRatio ? ax / aspectRatio : ay;
    backOff = std::fmax(backOff, p.z + s * grow * g);
  }
  switch (cameraMode) {
    case HANDHELD:
    case LOOKAT: setEye(getEye() + cameraWorld.axis(2) * backOff); break;
    case ORBIT:
      // The orbit distance itself: a light's distance setter means its falloff.
      distance += backOff;
      break;
    default: break;
  }
  const double half = std::fmax(std::fmax(std::fabs(seen.minX), std::fabs(seen.maxX)),
                                std::fmax(aspectRatio * std::fabs(seen.minY), aspectRatio * std::fabs(seen.maxY)));
  // A single point on the view axis gives no width; the old one stays.
  setOrthoWidth(2.0 * grow * half);
}
