// Auto-smoothed flights: each element flies a cubic curve from its place in
// the pose before the transition to its place in the pose after it, with
// handles aimed through the poses beyond those two, so that a chain of
// transitions passes every pose without a kink.
#include <vector>

#include "animation/AnimElementCache.h"
#include "animation/AnimGroup.h"
#include "animation/AnimTransition.h"
#include "scene/Camera.h"
#include "scene/Group.h"
#include "scene/Object.h"
#include "scene/SceneX.h"

namespace {

// How an element is smoothed: a camera by six of its values, any other
// node by its transform, a group by the offset of its objects' centre.
enum class Smoothed { kNothing, kGroup, kObject, kCamera, kNode };

Smoothed smoothedKind(AnimElementCache* e) {
  if (e->getGroup()) return Smoothed::kGroup;
  if (e->getObject()) return Smoothed::kObject;
  if (e->getCamera()) return Smoothed::kCamera;
  if (e->getCameraNode()) return Smoothed::kNode;  // a light
  return Smoothed::kNothing;
}

// One element's placement in one pose. Every element has its entry, also
// one that resolves to nothing, so entries always line up with elements.
struct Key {
  bool present = false;
  Transform xf;
  CameraCache camera;
};
using Keys = std::vector<Key>;

AnimTrackSegment* poseAt(qrArrayClass<AnimTrackSegment*>& segments, int i) {
  if (i < 0 || i >= segments.count || !segments.data[i]) return nullptr;
  return segments.data[i]->getType() == 0 ? segments.data[i] : nullptr;
}

// Translation plus origin: where the transform puts its pivot.
Vector3 pivot(Transform& t) { return t.translation() + t.origin(); }

// The direction to `other` seen from `from`, mirrored across the chord from
// `from` to `to`; the chord's own direction when `other` stands on `from`.
Vector3 mirroredDirection(const Vector3& from, const Vector3& to, const Vector3& other) {
  const Vector3 chord = unit(to - from);
  const Vector3 w = unit(other - from);
  if (w.length2() == 0.0) return chord;
  return chord * (2.0 * dot(w, chord)) - w;
}

// The four points of a curve through b and c; a and d are the values in
// the poses beyond (null when there is none).
void setHandles(SmoothCurve& curve, const Vector3* a, const Vector3& b, const Vector3& c, const Vector3* d,
                const AnimSmoothingParams& smoothing) {
  const double chord = distance(b, c);
  const double hs = smoothing.startSmooth * 0.003875 * chord;
  const double he = smoothing.endSmooth * 0.003875 * chord;
  const Vector3 startDir = a ? unit(c - *a) : d ? mirroredDirection(b, c, *d) : unit(c - b);
  const Vector3 endDir = d ? unit(b - *d) : a ? mirroredDirection(c, b, *a) : unit(b - c);
  curve.setPoint(0, b);
  curve.setPoint(1, b + startDir * hs);
  curve.setPoint(2, c + endDir * he);
  curve.setPoint(3, c);
}

// The six camera values a camera element's curves follow, in curve order.
Vector3 cameraValue(const CameraCache& cam, int which) {
  switch (which) {
    case 0: return cam.eye;
    case 1: return cam.target;
    case 2: return Vector3(cam.distance, 0, 0);
    case 3: return Vector3(cam.tumbleLeftRight, 0, 0);
    case 4: return Vector3(cam.tumbleUpDown, 0, 0);
    default: return Vector3(cam.roll, 0, 0);
  }
}

}  // namespace

void AnimTransition::calcAutoSmoothPath(qrArrayClass<AnimTrackSegment*>& segments, int index) {
  const AnimSequenceParams& seq = sequenceParams;
  calcEaseCurve(seq.startEase, seq.endEase, seq.easeAmount);
  smoothCurves.count = 0;
  const int n = elems.count;
  std::vector<Smoothed> kinds(static_cast<size_t>(n));
  std::vector<int> firstCurve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    kinds[i] = smoothedKind(elems.data[i]);
    firstCurve[i] = smoothCurves.count;
    smoothCurves.expandTo(smoothCurves.count + (kinds[i] == Smoothed::kCamera ? 6 : 1));
  }
  // Curves that were there before are reused: start each one afresh.
  for (int c = 0; c < smoothCurves.count; ++c) smoothCurves.data[c] = SmoothCurve();

  AnimTrackSegment* before = poseAt(segments, index - 1);
  AnimTrackSegment* after = poseAt(segments, index + 1);
  if (!before || !after) return;
  AnimTrackSegment* first = poseAt(segments, index - 2);
  if (!first) first = poseAt(segments, index - 3);
  AnimTrackSegment* last = poseAt(segments, index + 2);
  if (!last) last = poseAt(segments, index + 3);

  // Key values, pose by pose: the outer poses before and after the ones
  // next to the transition, so that the scene ends in the next pose.
  auto collect = [&](AnimTrackSegment* pose, bool atEnd) {
    Keys keys(static_cast<size_t>(n));
    if (!pose) return keys;
    pose->evaluate(atEnd ? pose->frameStart + pose->frameCount : pose->frameStart, false);
    setUpGroupHierarchy(elems, groups, nullptr);
    for (int i = 0; i < n; ++i) {
      AnimElementCache* e = elems.data[i];
      Key& key = keys[i];
      key.present = kinds[i] != Smoothed::kNothing;
      switch (kinds[i]) {
        case Smoothed::kCamera: e->getCamera()->collectCacheValues(&key.camera, false); break;
        case Smoothed::kObject: key.xf = e->getObject()->localTransform(); break;
        case Smoothed::kNode: key.xf = e->getCameraNode()->localTransform(); break;
        case Smoothed::kGroup: {
          Group* node = e->getGroup();
          AnimGroup* group = findGroup(groups, node, nullptr);
          qrArrayClass<Object*> objects;
          if (group) objects = group->getObjectList();
          key.xf = node->localTransform();
          key.xf.setTranslation(Vector3::zero());
          key.xf.setOrigin(SceneX::objectCenter(objects, nullptr));
          break;
        }
        case Smoothed::kNothing: break;
      }
    }
    return keys;
  };
  Keys a = collect(first, true);
  Keys b = collect(before, true);
  Keys c = collect(after, false);
  Keys d = collect(last, false);

  for (int i = 0; i < n; ++i) {
    if (kinds[i] == Smoothed::kNothing) continue;
    SmoothCurve& curve = smoothCurves.data[firstCurve[i]];
    if (kinds[i] == Smoothed::kCamera) {
      curve.firstCamera = b[i].camera;
      curve.secondCamera = c[i].camera;
      continue;
    }
    if (kinds[i] == Smoothed::kGroup) {
      // The group's place in every pose is its centre's offset from B's.
      const Vector3 origin = b[i].xf.origin();
      for (Keys* keys : {&a, &c, &d}) {
        Key& key = (*keys)[i];
        if (!key.present) continue;
        key.xf.setTranslation(key.xf.origin() - origin);
        key.xf.setOrigin(origin);
      }
    } else if (Object* object = elems.data[i]->getObject()) {
      // An object of a soft group rides on the group's node: its own curve
      // is its motion relative to the group.
      AnimGroup* group = findGroup(groups, object, nullptr);
      int g = -1;
      if (group && group->groupType != AnimGroup::kHard && findElem(elems, group->getGroup(), &g)) {
        auto relative = [&](Key& x, Key& xg) {
          return (pivot(b[g].xf) - pivot(b[i].xf)) - (pivot(xg.xf) - pivot(x.xf)) + b[i].xf.translation();
        };
        const Vector3 origin = c[i].xf.origin();
        if (a[i].present) {
          a[i].xf.setOrigin(origin);
          a[i].xf.setTranslation(relative(a[i], a[g]));
        }
        b[i].xf.setOrigin(origin);
        c[i].xf.setTranslation(relative(c[i], c[g]));
        if (d[i].present) {
          d[i].xf.setOrigin(origin);
          d[i].xf.setTranslation(relative(d[i], d[g]));
        }
      }
    }
    curve.firstTransform = b[i].xf;
    curve.secondTransform = c[i].xf;
  }

  for (int i = 0; i < n; ++i) {
    if (kinds[i] == Smoothed::kNothing) {
      // Nothing to fly: the curve stands still at the element's start.
      SmoothCurve& still = smoothCurves.data[firstCurve[i]];
      still.firstTransform = still.secondTransform = elems.data[i]->startTransform;
      const Vector3 at = elems.data[i]->startTransform.translation();
      for (int p = 0; p < SmoothCurve::kPointCount; ++p) still.setPoint(p, at);
      continue;
    }
    const int curves = kinds[i] == Smoothed::kCamera ? 6 : 1;
    for (int which = 0; which < curves; ++which) {
      auto value = [&](Key& key) {
        return kinds[i] == Smoothed::kCamera ? cameraValue(key.camera, which) : key.xf.translation();
      };
      const Vector3 va = a[i].present ? value(a[i]) : Vector3::zero();
      const Vector3 vd = d[i].present ? value(d[i]) : Vector3::zero();
      setHandles(smoothCurves.data[firstCurve[i] + which], a[i].present ? &va : nullptr, value(b[i]), value(c[i]),
                 d[i].present ? &vd : nullptr, smoothingParams);
    }
  }
  for (int curve = 0; curve < smoothCurves.count; ++curve) smoothCurves.data[curve].calcEval(frameCount);
}
