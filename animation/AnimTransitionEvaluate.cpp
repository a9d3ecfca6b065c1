// A transition at a frame: every element placed on its flight from the baked
// lists, with its action, its fade and a pivot that moves from the start's
// to the end's.
#include <optional>

#include "animation/AnimElementCache.h"
#include "animation/AnimTransition.h"
#include "scene/Camera.h"
#include "scene/Group.h"
#include "scene/Object.h"
#include "scene/Scene.h"

namespace {

// Progress from which an element stands at its end placement.
constexpr double kArrived = 0.999999;

// Path space of the shaped paths (flight along +x) to the transition's
// (flight from the origin towards -z).
Vector3 toFlightSpace(const Vector3& v) { return Vector3(v.z, v.y, -v.x); }

}  // namespace

Transform AnimTransition::calculate(AnimPath& elemPath, SmoothCurve& curve, double p, Vector3* axis, Vector3* up,
                                    bool follow2D, double follow, bool moving, int slot, int slots, bool reverse,
                                    Transform*) {
  Transform R("trs", "xyz");
  if (doAutoSmooth) {
    R.setTranslation(curve.evaluate(p, axis, up));
    return R;
  }
  Vector3 q(p, 0.0, 0.0), a(0.0, 1.0, 0.0), u(0.0, 0.0, 1.0);
  // A slot outside the count would read past the path's random orders.
  if (moving)
    q = elemPath.evaluate(static_cast<float>(p), slot < 0 ? 0 : slot, slots, &a, &u, follow2D, follow, reverse, 1.0);
  R.setTranslation(toFlightSpace(q));
  if (axis) *axis = toFlightSpace(a);
  if (up) *up = toFlightSpace(u);
  return R;
}

bool AnimTransition::isBaked(int k) const {
  const int counts[] = {elemPaths.count,       launchStart.count,   launchEnd.count,        startTransforms.count,
                        endTransforms.count,   moves.count,         launchSlots.count,      pathFrames.count,
                        frameTransforms.count, heldRotations.count, quarterRotations.count, heldEnds.count,
                        heldFlags.count};
  if (k < 0) return false;
  for (int c : counts)
    if (k >= c) return false;
  return true;
}

bool AnimTransition::flightReversed(int k) {
  const Vector3 s = startTransforms.data[k].translation();
  const Vector3 e = endTransforms.data[k].translation();
  const bool before = s.z < e.z || (s.z == e.z && (s.x < e.x || (s.x == e.x && s.y < e.y)));
  return before != elems.data[k]->reverseArch;
}

bool AnimTransition::isSkipped(AnimElementCache* e) const {
  DAGNode* node = e->getGroup();
  if (!node) node = e->getObject();
  if (!node) return e->getCameraNode() == nullptr;
  return !node->isSelected() && !node->isEnabled();
}

void AnimTransition::passTimes(double frame, int k, bool priming, double& t, double& p, double& a, double& v) {
  if (!priming) {
    calcEvalTimes(frame, k, t, p, a, v, false);
  } else if (versionMajor < 4) {
    a = 0.75;
  } else {
    t = p = 0.75;
    calcEvalTimes(0, k, t, p, a, v, true);
    p = 0.75;
  }
}

Transform AnimTransition::actionFor(int k, double t, double p, double a, bool centre, Transform& current, Vector3* axis,
                                    Vector3* up) {
  const AnimPathAction::Held held{&heldRotations.data[k], &quarterRotations.data[k], &heldEnds.data[k],
                                  &heldFlags.data[k]};
  Transform* S = &startTransforms.data[k];
  Transform* E = &endTransforms.data[k];
  Transform* F = &frameTransforms.data[k];
  if (versionMajor >= 4)
    return pathAction.applyAction(scene, t, p, a, k, centre, false, current, &current, S, E, F, axis, up, held, nullptr,
                                  nullptr);
  return pathAction.applyAction_V3(scene, a, k, centre, false, current, &current, S, E, F, axis, up, held, nullptr);
}

Transform AnimTransition::finalTransform(double frame, AnimElementCache* elem, int k, bool useStart,
                                         bool applyVisibility) {
  Transform R("trs", "xyz");
  if (launchStart.count == 0) return R;
  // A record added since the last bake has no entries yet: it stays put.
  if (!isBaked(k)) return elem->startTransform;
  Camera* camera = elem->getCamera();
  const bool still = useStart || !elem->isAnimated || !isFree(elem);
  const bool follow2D = pathAction.actionType == AnimPathAction::eFollow2D;
  Transform& S = startTransforms.data[k];
  Transform& E = endTransforms.data[k];

  double t = 0.0, p = 0.0, a = 0.0, v = 0.0;
  // The first of two passes puts the action into its state at progress
  // 0.75; the last pass always shows the frame.
  const int passes = heldFlags.data[k] ? 1 : 2;
  for (int pass = 0; pass < passes; ++pass) {
    passTimes(frame, k, pass + 1 < passes, t, p, a, v);
    if (applyVisibility) elem->setVisibility(transVis.applyVis(v));
    if (still) {
      R = S;
      continue;
    }
    Transform A;
    if (p < kArrived) {
      Transform B = S.interpolate(E, p);
      Vector3 axis = Vector3::zero(), up = Vector3::zero();
      // A stand-in curve only where the element has none (its point is then
      // not used).
      std::optional<SmoothCurve> spare;
      SmoothCurve& curve = k < smoothCurves.count ? smoothCurves.data[k] : spare.emplace();
      Transform P = calculate(elemPaths.data[k], curve, p, &axis, &up, follow2D, followAmount, moves.data[k],
                              launchSlots.data[k], slotCount, flightReversed(k), &pathFrames.data[k]);
      A = B;
      if (!doAutoSmooth) {
        A.setTranslation(S.translation() + pathFrames.data[k].matrix() * (P.matrix() * Vector3::zero()));
      } else if (k >= smoothCurves.count) {
        // No curve was built for the element: it flies the straight line.
      } else if (!camera) {
        A = curve.firstTransform.interpolate(curve.secondTransform, p);
        A.setTranslation(P.translation());
      } else if (smoothCurves.count >= 6) {
        CameraCache values;
        values.eye = smoothCurves.data[0].evaluate(p, nullptr, nullptr);
        values.target = smoothCurves.data[1].evaluate(p, nullptr, nullptr);
        values.distance = smoothCurves.data[2].evaluate(p, nullptr, nullptr).x;
        values.tumbleLeftRight = smoothCurves.data[3].evaluate(p, nullptr, nullptr).x;
        values.tumbleUpDown = smoothCurves.data[4].evaluate(p, nullptr, nullptr).x;
        values.roll = smoothCurves.data[5].evaluate(p, nullptr, nullptr).x;
        camera->setFromCacheValues(&values, false);
        A = camera->localTransform();
      }
      if (moves.data[k]) {
        A = actionFor(k, t, p, a, false, A, &axis, &up);
      } else {
        heldFlags.data[k] = true;
      }
    } else {
      A = E;
    }
    // The pivot moves from the start's to the end's with the action.
    const Vector3 o = S.origin() * (1.0 - a) + E.origin() * a;
    A.setTranslation(A.translation() - (o - S.origin()));
    A.setOrigin(o);
    R = A;
  }
  return R;
}

Transform AnimTransition::calcFinalTransform(double frame, AnimElementCache* elem, int index, bool useStart,
                                             bool applyVisibility) {
  if (launchStart.count == 0) return Transform("trs", "xyz");
  setUpGroupHierarchy(elems, groups, nullptr);
  return finalTransform(frame, elem, index, useStart, applyVisibility);
}

void AnimTransition::evaluate(double frame, bool useStart) {
  if (frameCount < 1 || evalOrder.count == 0) return;
  // The grouping does not change from element to element: set up once.
  setUpGroupHierarchy(elems, groups, nullptr);
  for (int i = 0; i < elems.count && i < evalOrder.count; ++i) {
    const int k = evalOrder.data[i];
    if (k < 0 || k >= elems.count || isSkipped(elems.data[k])) continue;
    AnimElementCache* e = elems.data[k];
    Transform result = finalTransform(frame, e, k, useStart, true);
    e->getLocalTransform() = result;
    // A camera or light rebuilds its transform from its own values (eye,
    // target, tumbles, roll) whenever it is read: it takes the flight in
    // those terms, or it would stay where its values put it.
    if (!e->getObject() && !e->getGroup())
      if (auto* camera = dynamic_cast<Camera*>(e->getCameraNode())) camera->setPlacementFromMatrix(result.matrix());
  }
  if (!useStart) applyCommonCentre(frame);
}

void AnimTransition::applyCommonCentre(double frame) {
  const int type = pathAction.actionType;
  if (!pathAction.useCommonCenter || type < AnimPathAction::ePitch || type > AnimPathAction::eFreeTumble) return;
  qrArrayClass<SceneMember*> objects;
  for (int i = 0; i < elems.count; ++i)
    if (Object* o = elems.data[i]->getObject()) objects.add(o);
  pathAction.commonCenter = manipGetRotationCenter(scene, objects, nullptr, nullptr);

  for (int i = 0; i < elems.count && i < evalOrder.count; ++i) {
    const int k = evalOrder.data[i];
    if (k < 0 || k >= elems.count || !isBaked(k) || !moves.data[k] || isSkipped(elems.data[k])) continue;
    Transform& live = elems.data[k]->getLocalTransform();
    // Each pass turns the flight as the element placed it; the last pass
    // gives the result.
    const Transform flight = live;
    double t = 0.0, p = 0.0, a = 0.0, v = 0.0;
    const int passes = heldFlags.data[k] ? 1 : 2;
    for (int pass = 0; pass < passes; ++pass) {
      passTimes(frame, k, pass + 1 < passes, t, p, a, v);
      Transform L = flight;
      live = actionFor(k, t, p, a, true, L, nullptr, nullptr);
    }
  }
}
