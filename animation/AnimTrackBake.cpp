// The track at work: baking its segments in order, evaluating a frame,
// carrying inheritance forward, resetting elements and looking for tweaks.
#include <cmath>

#include "animation/AnimElementCache.h"
#include "animation/AnimRecordReading.h"
#include "animation/AnimRefs.h"
#include "animation/AnimTrack.h"
#include "animation/AnimTrackSegment.h"
#include "scene/Group.h"
#include "scene/Object.h"

namespace {

// A component this far or further from its neutral value counts as tweaked, which keeps rounding
// noise from passing for an edit.
constexpr double kTweakTolerance = 1e-6;

// Both tests accept null, so calculateCache() can ask about the neighbour after the last segment.
bool isPose(AnimTrackSegment* s) { return s && s->getType() == AnimTrack::kPose; }
bool isTransition(AnimTrackSegment* s) { return s && s->getType() == AnimTrack::kTransition; }

bool differs(const Vector3& v, double from) {
  return std::fabs(v.x - from) >= kTweakTolerance || std::fabs(v.y - from) >= kTweakTolerance ||
         std::fabs(v.z - from) >= kTweakTolerance;
}

// Translation and rotation are neutral at 0 but scale at 1: a scale of (1, 1, 1.5) is a tweak, and
// one of (1, 1, 1) is not.
bool hasTweak(AnimElementCache* record) {
  Transform& t = record->tweakTransform;
  return differs(t.translation(), 0.0) || differs(t.rotation(), 0.0) || differs(t.scale(), 1.0);
}

}  // namespace

int AnimTrack::calculateCache(int index) {
  if (index >= 0 && index < segments.count) {
    // The flag is set first so that the segment bakes even if nothing had marked it. Its
    // neighbours are not marked here.
    segments.data[index]->cacheDirty = true;
    segments.data[index]->calculateCache(segments, index, true);
    return 0;
  }
  if (index != -1) return 0;
  // Poses first: a transition flies between the arrangements of the poses
  // around it, so it bakes after them and whenever one of them changed.
  for (int i = 0; i < segments.count; ++i) {
    // Each pose's flag is looked at before that pose bakes, while it still tells of the change.
    // With pose 0, transition 1 and a dirty pose 2, step 1 marks the transition, step 2 bakes the
    // pose, and the second loop then bakes the transition.
    AnimTrackSegment* s = segments.data[i];
    AnimTrackSegment* next = getSegment(i + 1);
    if (isPose(s)) {
      if (s->cacheDirty && isTransition(next)) next->cacheDirty = true;
      s->calculateCache(segments, i, false);
    } else if (isPose(next) && next->cacheDirty) {
      s->cacheDirty = true;
    }
  }
  for (int i = 0; i < segments.count; ++i) segments.data[i]->calculateCache(segments, i, false);
  return 0;
}

int AnimTrack::evaluate(double frame) {
  if (segments.count == 0) {
    qrArrayClass<Object*> objects = getObjectList();
    for (int i = 0; i < objects.count; ++i) animrefs::moveToRoot(objects.data[i]);
    return 0;
  }
  // The whole frame picks the segment, but the segment gets the fractional one. With segments over
  // 1 to 10 and 20 to 30, frame 15.5 goes to the first, which ended before it; frame 0 has nothing
  // at or before it, so the forward search picks the first as well.
  const int f = anim::truncateToInt(frame);
  AnimTrackSegment* governing = findClosestSegment(f, true, nullptr);
  if (!governing) governing = findClosestSegment(f, false, nullptr);
  if (governing) governing->evaluate(frame, false);
  return 0;
}

int AnimTrack::updateBasedOnInheritance(int index) {
  // Segment 0 has no predecessor to inherit from, so the walk starts at 1 at the earliest. Each
  // segment takes from the one just before it, so once one stays unchanged there is nothing new to
  // pass on.
  for (int i = index < 0 ? 1 : index + 1; i < segments.count; ++i)
    if (!segments.data[i]->updateBasedOnInheritance(segments.data[i - 1])) break;
  return 0;
}

int AnimTrack::removeEmptyGroups() {
  for (int i = 0; i < segments.count; ++i) segments.data[i]->removeEmptyGroups(segments, i);
  return 0;
}

void AnimTrack::resetAffectedElements(int index, qrArrayClass<Group*>& groups, qrArrayClass<Object*>& objects) {
  if (index < 0 || index >= segments.count) return;
  // The lists must be complete before anything is reset: an object that only a later segment ties
  // to a group has to be reset from `index` on too. Both belong to the caller and come back
  // extended.
  for (int i = index + 1; i < segments.count; ++i) {
    segments.data[i]->addGroupsBasedOnObjects(groups, objects);
    segments.data[i]->addObjectsBasedOnGroups(groups, objects);
  }
  segments.data[index]->setToUngroupedStartTransforms();
  for (int i = index; i < segments.count; ++i) {
    segments.data[i]->setStartTransformsFor(objects);
    segments.data[i]->recalcGroupsFor(groups);
  }
}

bool AnimTrack::anythingHaveTweaks() {
  for (int i = 0; i < segments.count; ++i) {
    if (!isPose(segments.data[i])) continue;
    qrArrayClass<AnimElementCache*>& records = segments.data[i]->getElemList();
    for (int k = 0; k < records.count; ++k)
      if (hasTweak(records.data[k])) return true;
  }
  return false;
}

bool AnimTrack::anyObjectsHaveTweaks(qrArrayClass<Object*>& objects) {
  for (int i = 0; i < segments.count; ++i) {
    if (!isPose(segments.data[i])) continue;
    for (int k = 0; k < objects.count; ++k) {
      // An object the track does not name is passed over even if a pose has a record for it; null
      // fails this test too.
      if (!findObject(objects.data[k], nullptr)) continue;
      AnimElementCache* record = AnimTrackSegment::findElem(segments.data[i]->getElemList(), objects.data[k], nullptr);
      if (record && hasTweak(record)) return true;
    }
  }
  return false;
}
