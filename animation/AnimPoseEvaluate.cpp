// A pose at a frame: the baked arrangement with the action, the fade and the
// user's tweak; and a manual move in the viewer turned into a tweak.
#include <cmath>

#include "animation/AnimElementCache.h"
#include "animation/AnimGlobals.h"
#include "animation/AnimGroup.h"
#include "animation/AnimPose.h"
#include "animation/PercentWindow.h"
#include "scene/Camera.h"
#include "scene/Group.h"
#include "scene/Object.h"
#include "scene/SceneX.h"

namespace {

// Gives 0 when the scene is no SceneX or has no AnimGlobals; dynamic_cast passes a null pointer
// through as null.
double framesPerSecond(Scene* scene) {
  auto* s = dynamic_cast<SceneX*>(scene);
  auto* globals = s ? dynamic_cast<AnimGlobals*>(s->getAnimGlobals()) : nullptr;
  return globals ? globals->getFPS() : 0.0;
}

// The tweak's scale per axis: the wanted over the computed scale, 1 where
// that ratio is no usable factor (a collapsed axis), since undoing a tweak
// divides by it.
double tweakScale(double wanted, double computed) {
  // Wanted 150 over computed 100 gives 1.5. A computed 0 yields r = 0 here, which the next line
  // turns into 1, as it does for a wanted 0.
  const double r = computed != 0.0 ? wanted / computed : 0.0;
  return r != 0.0 && std::isfinite(r) ? r : 1.0;
}

}  // namespace

// With frameStart 10 and frameCount 5, frame 12 gives 2 / 4 = 0.5 and frame 14 gives 1. The
// divisor is frameCount - 1, so one frame needs its own case.
double AnimPose::progress(double frame) const {
  double t = 0.0;
  if (frameCount == 1)
    t = frame < frameStart ? 0.0 : 1.0;
  else if (frameCount != 0)
    t = (frame - frameStart) / (frameCount - 1);
  // NaN fails every comparison, so it needs its own test to come out as 1. Frames outside the pose
  // clamp to 0 or 1.
  if (t >= 1.0 || std::isnan(t)) return 1.0;
  return t < 0.0 ? 0.0 : t;
}

// Builds the placement in layers: entry 0, then the action's offset, then the tweak. Without a
// baked entry it falls back to the start placement. Cameras leave early with their snapshot and
// get neither action nor fade.
Transform AnimPose::calcFinalTransform(double frame, AnimElementCache* elem, int index, bool useStart,
                                       bool applyVisibility) {
  Transform* entry = elem->evaluate(0);
  if (!entry) useStart = true;
  if (Camera* camera = elem->getCamera()) {
    // A snapshot taken by a manual move takes precedence over the recorded one. The call below
    // gets a local copy, so the element's own record is not handed out.
    CameraCache snapshot = elem->tweakCameraCacheUsed ? elem->tweakCameraCache : elem->cameraCache;
    camera->setFromCacheValues(&snapshot, false);
    return camera->localTransform();
  }
  const double t = progress(frame);
  // Comes before the useStart return, so elements shown at their start placement fade too.
  // calculateTweakTransforms passes false, so measuring a placement leaves the visibility alone.
  if (applyVisibility)
    elem->setVisibility(poseVis.applyVis(percentWindowFraction(t, poseVis.startTime, poseVis.endTime)));
  if (useStart) return elem->startTransform;

  Transform T = *entry;
  // Objects of an animation group move with their group only.
  const bool acts = elem->getGroup() != nullptr ||
                    (elem->getObject() != nullptr && findGroup(groups, elem->getObject(), nullptr) == nullptr);
  Transform A("trs", "xyz");
  int mode = 0;
  if (acts) {
    double a = percentWindowFraction(t, poseAction.startTime, poseAction.endTime);
    // Title actions run on a time derived from the pose's length and frame rate instead of the
    // plain window fraction.
    if (AnimPathAction::isTitleAction(poseAction.actionType))
      a = AnimPathAction::titleActionTime(a, frameCount, framesPerSecond(scene));
    const AnimPathAction::Held none;
    // This call has no mode output, so poses below version 4 take the additive branch further
    // down.
    if (versionMajor < 4)
      A = poseAction.applyAction_V3(scene, a, index, true, true, T, entry, entry, nullptr, nullptr, nullptr, nullptr,
                                    none, nullptr);
    else
      A = poseAction.applyAction(scene, a, a, a, index, true, true, T, entry, entry, nullptr, nullptr, nullptr, nullptr,
                                 none, nullptr, &mode);
  }
  // Mode 1 composes the two turns as matrices, while the translations are still added and the
  // pivot is put back afterwards. The other branch adds the angles axis by axis and ignores any
  // scale in A.
  if (mode == 1) {
    const Vector3 origin = T.origin();
    const Vector3 position = T.translation() + A.translation();
    T = Transform(T.matrix() * A.matrix(), Vector3(0.0, 0.0, 0.0), "trs", "xyz");
    T.setOrigin(origin);
    T.setTranslation(position);
  } else {
    T.setTranslation(T.translation() + A.translation());
    T.setRotation(T.rotation() + A.rotation());
  }
  // The tweak goes on last, which lets calculateTweakTransforms strip it again with undoTweak.
  elem->applyTweak(T);
  return T;
}

void AnimPose::evaluate(double frame, bool useStart) {
  if (frameCount < 1) return;
  // Group parenting is set up before the loop because the transforms written below are local ones.
  setUpGroupHierarchy(elems, groups, nullptr);
  for (int i = 0; i < elems.count; ++i) {
    AnimElementCache* e = elems.data[i];
    e->getLocalTransform() = calcFinalTransform(frame, e, i, useStart, true);
  }
}

void AnimPose::calculateTweakTransforms(int frame, qrArrayClass<SceneMember*>& members,
                                        qrArrayClass<Transform>* transforms) {
  int f = frame;
  if (f > frameStart + frameCount - 1) f = frameStart + frameCount - 1;
  // The lower bound is tested second so that it wins for a pose without frames, where the upper
  // bound is frameStart - 1.
  if (f < frameStart) f = frameStart;
  if (isCameraPose()) {
    AnimElementCache* first = elems.data[0];
    first->getCamera()->collectCacheValues(&first->tweakCameraCache, false);
    // From here on calcFinalTransform uses this snapshot in place of the recorded cameraCache.
    first->tweakCameraCacheUsed = true;
    return;
  }
  for (int j = 0; j < members.count; ++j) {
    SceneMember* member = members.data[j];
    if (!member) continue;
    AnimElementCache* elem = nullptr;
    int index = -1;
    if (member->memberType() == SceneMember::kObject)
      elem = findElem(elems, dynamic_cast<Object*>(member), &index);
    else if (member->memberType() == SceneMember::kGroup)
      elem = findElem(elems, dynamic_cast<Group*>(member), &index);
    if (!elem) continue;
    Transform C = transforms && j < transforms->count ? transforms->data[j] : elem->getLocalTransform();
    // The element's own index, as evaluation hands it to the action: an
    // action that varies per element then gives the same place here as on
    // screen, and the dragged element does not jump.
    Transform F = calcFinalTransform(f, elem, index, false, false);
    // F arrives with the old tweak applied. Removing it makes the new tweak replace the old one
    // instead of adding to it: a wanted x of 12 over an untweaked 9 stores 3.
    elem->undoTweak(F);
    Transform tweak("trs", "xyz");
    tweak.setOrigin(C.origin());
    tweak.setTranslation(C.translation() - F.translation());
    tweak.setRotation(C.rotation() - F.rotation());
    const Vector3 cs = C.scale();
    const Vector3 fs = F.scale();
    tweak.setScale(Vector3(tweakScale(cs.x, fs.x), tweakScale(cs.y, fs.y), tweakScale(cs.z, fs.z)));
    elem->tweakTransform = tweak;
  }
}

Transform AnimPose::calcScaleTransform(bool, Vector3 s, Vector3* center) {
  const Vector3 c = center ? *center : Vector3(0.0, 0.0, 0.0);
  Transform t("trs", "xyz");
  // The leftmost factor acts first: to the centre, scale, back. With centre x = 10 and 50 percent,
  // a point at 14 goes to 4, 2 and then 12. A null centre means the scene origin.
  t.setMatrix(Matrix4::translation(-c.x, -c.y, -c.z) * Matrix4::scale(s.x / 100.0, s.y / 100.0, s.z / 100.0) *
              Matrix4::translation(c.x, c.y, c.z));
  return t;
}

Transform AnimPose::calcRotationTransform(bool global, Vector3* center) {
  const Vector3 c = center ? *center : Vector3(0.0, 0.0, 0.0);
  const Vector3 r = global ? settings.globalCenterRotation : settings.localCenterRotation;
  Transform t("trs", "xyz");
  // Same order of factors as in calcScaleTransform; reversing the two translations would turn
  // about the mirrored centre.
  t.setMatrix(Matrix4::translation(-c.x, -c.y, -c.z) * Matrix4::rotation(r.x, r.y, r.z, nullptr) *
              Matrix4::translation(c.x, c.y, c.z));
  return t;
}
