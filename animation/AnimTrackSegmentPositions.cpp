// Where a segment's elements are over its frames: the centre lists the
// viewer draws flight paths from, and the placement an element has at the
// segment's first or last frame.
#include "animation/AnimElementCache.h"
#include "animation/AnimGroup.h"
#include "animation/AnimRefs.h"
#include "animation/AnimTrackSegment.h"
#include "core/WaitCursor.h"
#include "scene/Group.h"
#include "scene/Object.h"
#include "scene/SceneX.h"
#include "scene/VeskInterrupt.h"

namespace {

// Above this many record-frames the run polls the halt key.
constexpr long long kBigJob = 2000;

// Rotation and scale play no part: translation x 4 with origin x 1 gives 5.
Vector3 centreOf(Transform& t) { return t.translation() + t.origin(); }

// The live placement a transition's position is read from: the camera's,
// else the group node's, else the object's.
Vector3 livePosition(AnimElementCache* record) {
  DAGNode* node = record->getCameraNode();
  if (!node) node = record->getGroup();
  if (!node) node = record->getObject();
  if (!node) return Vector3::zero();
  return centreOf(node->localTransform());
}

}  // namespace

// This base version ignores the frame, so an element stands still over the whole segment;
// AnimTransition overrides it.
Transform AnimTrackSegment::calcFinalTransform(double, AnimElementCache* elem, int, bool, bool) {
  return *elem->getFirstOrStartTransform();
}

// Elements flagged in clear lose their old positions first; compute then appends, so an element
// flagged only there keeps its earlier points. A flag list shorter than the elements reads as
// false for the rest. The result is false only when the user halts the run.
bool AnimTrackSegment::calcPositionLists(qrArrayClass<bool>& clear, qrArrayClass<bool>& compute,
                                         AnimTrackSegment* previous, AnimTrackSegment* next) {
  auto flag = [](qrArrayClass<bool>& list, int i) { return i < list.count && list.data[i]; };
  for (int i = 0; i < elems.count; ++i)
    if (flag(clear, i)) elems.data[i]->clearPositions();
  WaitCursor cursor(true);
  // The product is widened before multiplying so that it cannot overflow an int. 100 elements over
  // 20 frames make exactly 2000 and are not yet big.
  const bool big = static_cast<long long>(elems.count) * frameCount > kBigJob;
  long long steps = 0;
  // False once the user halts a big run.
  auto goOn = [&]() {
    // The key is polled on every hundredth step only. A halt empties the position lists, so no
    // half-finished path is left behind.
    if (!big || ++steps % 100 != 0) return true;
    if (VeskIsHaltKeyDown()) {
      clearPositionLists();
      return false;
    }
    cursor.SpinCursor(1);
    return true;
  };
  if (getType() == 0) {
    for (int i = 0; i < elems.count; ++i) {
      if (!flag(compute, i)) continue;
      for (int f = 0; f < frameCount; ++f) {
        if (!goOn()) return false;
        Transform t = calcFinalTransform(frameStart + f, elems.data[i], i, false, false);
        Vector3 p = centreOf(t);
        elems.data[i]->addPosition(p);
      }
    }
  } else {
    // Two extra steps surround the frames, so 10 frames give 12 positions per element, the first
    // and last taken from outside the ordinary walk.
    for (int k = -1; k <= frameCount; ++k) {
      if (k >= 0 && k < frameCount) evaluate(frameStart + k, false);
      for (int i = 0; i < elems.count; ++i) {
        if (!flag(compute, i)) continue;
        if (!goOn()) return false;
        AnimElementCache* record = elems.data[i];
        const bool group = record->getGroup() != nullptr;
        // Objects take the step before the start from the previous segment's last frame, groups
        // from this segment's own first frame. The evaluation sits inside the element loop because
        // neighbouring elements may need different segments live. Without a previous segment the
        // placement already live is used.
        if (k == -1) {
          if (group)
            evaluate(frameStart, false);
          else if (previous)
            previous->evaluate(previous->frameStart + previous->frameCount - 1, false);
        } else if (k == frameCount) {
          // For frameStart 10 and 5 frames this asks for frame 19, one full length past the last
          // frame, 14.
          if (group)
            evaluate(frameStart + 2.0 * frameCount - 1, false);
          else if (next)
            next->evaluate(next->frameStart, false);
        }
        Vector3 p = livePosition(record);
        record->addPosition(p);
      }
    }
  }
  // The walk leaves the scene at its last evaluated step, so the segment is put back at its first
  // frame.
  evaluate(frameStart, false);
  return true;
}

Transform AnimTrackSegment::getStartTransform(qrArrayClass<AnimElementCache*>& list, AnimElementCache* record,
                                              bool atEnd, AnimTrackSegment* other) {
  Object* object = record->getObject();
  Group* node = record->getGroup();
  // The parent is noted before evaluate, which may hang the object elsewhere; afterwards it could
  // not be known.
  DAGNode* parentBefore = object ? object->parent() : nullptr;
  evaluate(atEnd ? frameStart + frameCount - 1 : frameStart, false);
  AnimElementCache* found = node ? findElem(list, node, nullptr) : findElem(list, object, nullptr);
  if (found) {
    // An element without an end transform falls back to its first or start one.
    Transform* baked = atEnd ? found->getEndTransform() : nullptr;
    Transform result = baked ? *baked : *found->getFirstOrStartTransform();
    // A stored transform would be relative to the wrong parent here. The object goes back under
    // its earlier parent, with the other segment's first frame in place if one is given, and its
    // live transform is returned instead.
    if (object && parentBefore && object->parent() != parentBefore) {
      if (other) other->evaluate(other->frameStart, false);
      animrefs::moveUnder(object, parentBefore);
      result = object->localTransform();
    }
    return result;
  }
  Transform result("trs", "xyz");
  if (!node) return result;
  AnimGroup* group = findGroup(groups, node, nullptr);
  qrArrayClass<Object*> objects = group ? group->getObjectList() : qrArrayClass<Object*>();
  // A group missing from the list is placed by the centre of its objects. At the start the
  // record's origin is subtracted, so that translation plus that origin gives the centre: centre x
  // 10 and origin x 4 give 6.
  const Vector3 centre = SceneX::objectCenter(objects, nullptr);
  if (atEnd)
    result.setOrigin(centre);
  else
    result.setTranslation(centre - record->startTransform.origin());
  return result;
}

Transform AnimTrackSegment::getStartTransform(AnimElementCache* record, bool atEnd, AnimTrackSegment* other) {
  return getStartTransform(elems, record, atEnd, other);
}

Transform AnimTrackSegment::getEndTransform(AnimElementCache* record, AnimTrackSegment* other) {
  return getStartTransform(elems, record, true, other);
}
