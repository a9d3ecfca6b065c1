// Baking a transition: the arrangements of the poses on either side become
// each element's start and end placement, and everything evaluation needs
// per element that does not change with the frame (order, slots, windows,
// paths, path frames, follow rotations) is prepared once.
#include <cmath>

#include "animation/AnimElementCache.h"
#include "animation/AnimGroup.h"
#include "animation/AnimTransition.h"
#include "scene/DAGNode.h"
#include "scene/Group.h"
#include "scene/Object.h"
#include "scene/Scene.h"

namespace {

bool isFollowOrFace(int type) { return type >= AnimPathAction::eFollow2D && type <= AnimPathAction::eFaceCamera; }

// The angle moved by a whole turn towards `ref` where they lie more than
// half a turn apart (or exactly half a turn with `atHalf`).
double turnTowards(double angle, double ref, bool atHalf) {
  const double apart = std::fabs(angle - ref);
  if (apart < 180.0 || (apart == 180.0 && !atHalf)) return angle;
  return angle < ref ? angle + 360.0 : angle - 360.0;
}

Vector3 turnTowards(const Vector3& angles, const Vector3& ref, bool atHalf) {
  return Vector3(turnTowards(angles.x, ref.x, atHalf), turnTowards(angles.y, ref.y, atHalf),
                 turnTowards(angles.z, ref.z, atHalf));
}

}  // namespace

bool AnimTransition::isFree(AnimElementCache* e) {
  if (e->getGroup()) return true;
  if (Object* o = e->getObject()) {
    AnimGroup* holder = findGroup(groups, o, nullptr);
    return !holder || holder->groupType != AnimGroup::kHard;
  }
  return e->getCameraNode() != nullptr;
}

bool AnimTransition::elementMoves(AnimElementCache* e) {
  // A record whose member is gone has nothing to fly.
  if (!e->isAnimated || !e->getElementNode()) return false;
  Object* o = e->getObject();
  return !o || !findGroup(groups, o, nullptr);
}

void AnimTransition::captureArrangement(AnimTrackSegment* pose, qrArrayClass<Transform>* ends) {
  qrArrayClass<AnimGroup*>& theirs = pose->getGroupList();
  auto sameHardGroup = [&](AnimGroup* mine) {
    if (!mine || mine->groupType != AnimGroup::kHard) return false;
    AnimGroup* other = findGroup(theirs, mine->getGroup(), nullptr);
    return other && *other == *mine;
  };
  auto put = [&](int i, const Transform& t) {
    if (ends)
      ends->data[i] = t;
    else
      elems.data[i]->startTransform = t;
  };

  // An object riding on a hard group that the pose holds as well keeps its
  // place within the group, taken while the pose's grouping stands.
  qrArrayClass<bool> kept;
  kept.expandTo(elems.count);
  for (int i = 0; i < elems.count; ++i) {
    Object* o = elems.data[i]->getObject();
    kept.data[i] = !ends && o && sameHardGroup(findGroup(groups, o, nullptr));
    if (kept.data[i]) elems.data[i]->startTransform = o->localTransform();
  }

  qrArrayClass<AnimGroup*> none;
  setUpGroupHierarchy(elems, none, nullptr);
  for (int i = 0; i < elems.count; ++i) {
    Group* node = elems.data[i]->getGroup();
    AnimGroup* group = node ? findGroup(groups, node, nullptr) : nullptr;
    if (!group) continue;
    if (sameHardGroup(group)) {
      put(i, node->localTransform());
      continue;
    }
    node->localTransform() = Transform("trs", "xyz");
    group->calcAndStoreGroupCenter(false);
    Transform T = node->localTransform();
    if (group->groupType == AnimGroup::kHard && !findGroup(theirs, node, nullptr)) {
      qrArrayClass<Object*> objects = group->getObjectList();
      if (objects.count > 0 && objects.data[0]) {
        Transform& first = objects.data[0]->localTransform();
        T.setRotation(first.rotation());
        T.setScale(first.scale());
      }
    }
    node->localTransform() = T;
    put(i, T);
  }
  setUpGroupHierarchy(elems, groups, nullptr);
  for (int i = 0; i < elems.count; ++i) {
    AnimElementCache* e = elems.data[i];
    if (Object* o = e->getObject()) {
      if (!kept.data[i]) put(i, o->localTransform());
    } else if (!e->getGroup()) {
      if (DAGNode* camera = e->getCameraNode()) put(i, camera->localTransform());
    }
  }
}

void AnimTransition::placeLaunchWindows(int moving) {
  qrArrayClass<bool> placed;
  placed.expandTo(elems.count);
  for (int i = 0; i < elems.count; ++i) placed.data[i] = false;

  LaunchClump clump;
  for (int j = 0; j < evalOrder.count; ++j) {
    const int k = evalOrder.data[j];
    AnimElementCache* e = elems.data[k];
    if (!e->isAnimated || !isFree(e)) continue;
    placed.data[k] = true;
    // An element without a slot flies over the whole transition.
    if (launchSlots.data[k] < 0 || moving < 1) {
      launchStart.data[k] = 0.0;
      launchEnd.data[k] = 1.0;
      continue;
    }
    calcLaunchWindow(k, j, moving, clump);
  }

  // Every other element holds a defined window too, since evaluation takes
  // its fade from it: its group's window, else the whole transition.
  for (int k = 0; k < elems.count; ++k) {
    if (placed.data[k]) continue;
    Object* member = elems.data[k]->getObject();
    AnimGroup* group = member ? findGroup(groups, member, nullptr) : nullptr;
    int g = -1;
    if (group && group->getGroup() && findElem(elems, group->getGroup(), &g) && placed.data[g]) {
      launchStart.data[k] = launchStart.data[g];
      launchEnd.data[k] = launchEnd.data[g];
    } else {
      launchStart.data[k] = 0.0;
      launchEnd.data[k] = 1.0;
    }
  }
}

Vector3 AnimTransition::followRotationAt(int k, double q, double time) {
  SmoothCurve spare;
  SmoothCurve& curve = k < smoothCurves.count ? smoothCurves.data[k] : spare;
  Transform L = startTransforms.data[k].interpolate(endTransforms.data[k], q);
  L.setRotation(Vector3::zero());
  Vector3 axis = Vector3::zero(), up = Vector3::zero();
  const bool follow2D = pathAction.actionType == AnimPathAction::eFollow2D;
  Transform P = calculate(elemPaths.data[k], curve, q, &axis, &up, follow2D, followAmount, moves.data[k],
                          launchSlots.data[k], slotCount, flightReversed(k), nullptr);
  if (!doAutoSmooth) {
    L.setTranslation(startTransforms.data[k].translation() + pathFrames.data[k].matrix() * P.translation());
  } else {
    L = curve.firstTransform.interpolate(curve.secondTransform, q);
    L.setTranslation(P.translation());
  }
  if (pathAction.actionType == AnimPathAction::eFaceCamera) {
    auto* camera = scene ? DAGNode::asNode(scene->camera(0)) : nullptr;
    if (!camera) return Vector3::zero();
    Transform eye = camera->localTransform();
    return eye.calcOrientTransform(&L, true, true).rotation();
  }
  const double twist = pathAction.actionType == AnimPathAction::eFollow3DTwirl ? pathAction.amount1 : 0.0;
  // Twisted as far as the action has come at that point, as evaluation
  // twists it, so that the blend-in meets the live rotation.
  return pathAction.applyFollow3DTwirl(&L, &frameTransforms.data[k], &axis, &up, time, 0.0, twist);
}

void AnimTransition::calcFollowRotations(int k) {
  const double as = pathAction.startTime / 100.0;
  const double ae = pathAction.endTime / 100.0;
  const Vector3 start = AnimPathAction::Mod360(startTransforms.data[k].rotation());
  quarterRotations.data[k] =
      turnTowards(AnimPathAction::Mod360(followRotationAt(k, as + 0.25 * (ae - as), 0.25)), start, false);

  const Vector3 R3 = followRotationAt(k, as + 0.75 * (ae - as), 0.75);
  const Vector3 end = AnimPathAction::Mod360(endTransforms.data[k].rotation());
  const Vector3 near = turnTowards(AnimPathAction::Mod360(R3), end, false);
  // The end makes the same whole turns as the follow rotation.
  endTransforms.data[k].setRotation(end + (R3 - near));
  heldEnds.data[k] = R3;
}

void AnimTransition::calculateCache(qrArrayClass<AnimTrackSegment*>& segments, int index, bool) {
  if (!cacheDirty || frameCount < 1) return;
  // Only between two poses; otherwise the last bake's lists stay in use.
  if (index < 1 || index + 1 >= segments.count) return;
  AnimTrackSegment* prev = segments.data[index - 1];
  AnimTrackSegment* next = segments.data[index + 1];
  if (!prev || !next || prev->getType() != 0 || next->getType() != 0) return;
  clearPositionLists();

  const int n = elems.count;
  if (doAutoSmooth) {
    calcAutoSmoothPath(segments, index);
  } else {
    smoothCurves.count = 0;
    for (int k = 0; k < n; ++k) smoothCurves.add(SmoothCurve());
  }

  // Every entry gets a value here: the steps below fill only what applies
  // to each element, and evaluation reads every list.
  const AnimPath plain;
  qrArrayClass<Transform> ends;
  ends.expandTo(n);
  elemPaths.count = launchStart.count = launchEnd.count = startTransforms.count = endTransforms.count = 0;
  launchSlots.count = pathFrames.count = frameTransforms.count = heldRotations.count = 0;
  quarterRotations.count = heldEnds.count = heldFlags.count = evalOrder.count = moves.count = 0;
  elemPaths.expandTo(n);
  launchStart.expandTo(n);
  launchEnd.expandTo(n);
  startTransforms.expandTo(n);
  endTransforms.expandTo(n);
  launchSlots.expandTo(n);
  pathFrames.expandTo(n);
  frameTransforms.expandTo(n);
  heldRotations.expandTo(n);
  quarterRotations.expandTo(n);
  heldEnds.expandTo(n);
  heldFlags.expandTo(n);
  for (int k = 0; k < n; ++k) {
    elemPaths.data[k] = plain;
    launchStart.data[k] = 0.0;
    launchEnd.data[k] = 1.0;
    launchSlots.data[k] = -1;
    pathFrames.data[k] = frameTransforms.data[k] = Transform("trs", "xyz");
    heldRotations.data[k] = quarterRotations.data[k] = heldEnds.data[k] = Vector3::zero();
    heldFlags.data[k] = false;
    // A record whose member is gone stays where it is.
    ends.data[k] = elems.data[k]->startTransform;
  }

  calcEaseCurve(sequenceParams.startEase, sequenceParams.endEase, sequenceParams.easeAmount);

  prev->evaluate(frameStart, false);
  calcLaunchOrder();
  prev->evaluate(getFrameEnd(), false);
  captureArrangement(prev, nullptr);
  next->evaluate(next->getFrameStart(), false);
  captureArrangement(next, &ends);

  int moving = 0;
  for (int k = 0; k < n; ++k) {
    moves.add(elementMoves(elems.data[k]));
    if (moves.data[k]) ++moving;
  }
  calcEvalOrder();

  const int type = pathAction.actionType;
  followAmount = isFollowOrFace(type) ? pathAction.amount2 * 0.01 : 1.0;
  for (int j = 0; j < evalOrder.count; ++j) {
    const int k = evalOrder.data[j];
    AnimElementCache* e = elems.data[k];
    Transform& S = startTransforms.data[k];
    Transform& E = endTransforms.data[k];
    S = e->startTransform;
    E = ends.data[k];
    // The end position measured with the start's pivot.
    E.setTranslation(E.translation() + E.origin() - S.origin());
    if (doAutoSmooth && k < smoothCurves.count) {
      S = smoothCurves.data[k].firstTransform;
      E = smoothCurves.data[k].secondTransform;
    }
    if (Group* node = e->getGroup()) {
      AnimGroup* group = findGroup(groups, node, nullptr);
      if (group && group->groupType == AnimGroup::kHard) E.setOrigin(S.origin());
    }
    if (sequenceParams.minimizeRotations) {
      const Vector3 s = AnimPathAction::Mod360(S.rotation());
      S.setRotation(s);
      E.setRotation(turnTowards(AnimPathAction::Mod360(E.rotation()), s, true));
    }
    pathFrames.data[k] = S.calcOrientTransform(&E, false, true);
    frameTransforms.data[k] = S.calcOrientTransform(&E, false, false);
    e->clearTransforms();
    if (!e->isAnimated || !isFree(e)) continue;
    elemPaths.data[k] = path;
    // Elements without a slot of their own (objects of a soft group whose
    // node has no record) shape their path as the first slot.
    elemPaths.data[k].calcPath(launchSlots.data[k] < 0 ? 0 : launchSlots.data[k], slotCount, false);
    if (isFollowOrFace(type)) calcFollowRotations(k);
  }
  placeLaunchWindows(moving);
  cacheDirty = false;
}
