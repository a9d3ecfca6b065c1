// The track's segment list: finding the segment of a frame, adding a pose
// or a transition between its neighbours and deleting one.
#include <climits>

#include "animation/AnimPose.h"
#include "animation/AnimTrack.h"
#include "animation/AnimTransition.h"

namespace {

bool holds(const AnimTrackSegment* s, int frame) { return frame >= s->getFrameStart() && frame <= s->getFrameEnd(); }

AnimTrackSegment* answer(AnimTrackSegment* s, int i, int* index) {
  if (index) *index = s ? i : -1;
  return s;
}

}  // namespace

AnimTrackSegment* AnimTrack::getSegment(int i) const {
  return i >= 0 && i < segments.count ? segments.data[i] : nullptr;
}

AnimPose* AnimTrack::addPose() {
  auto* pose = new AnimPose(scene(), this);
  segments.add(pose);
  return pose;
}

AnimTransition* AnimTrack::addTransition() {
  auto* transition = new AnimTransition(scene(), this);
  segments.add(transition);
  return transition;
}

int AnimTrack::deleteSegment(int i) {
  if (i < 0 || i >= segments.count) return 0;
  AnimTrackSegment* gone = segments.data[i];
  segments.del(i, 1, false);
  delete gone;
  return 0;
}

AnimTrackSegment* AnimTrack::findSegment(int frame, int* index) const {
  for (int i = 0; i < segments.count; ++i)
    if (holds(segments.data[i], frame)) return answer(segments.data[i], i, index);
  return answer(nullptr, -1, index);
}

AnimTrackSegment* AnimTrack::findClosestSegment(int frame, bool backward, int* index, AnimTrackSegment* skip) const {
  int stop = segments.count;
  for (int i = 0; i < segments.count; ++i) {
    AnimTrackSegment* s = segments.data[i];
    if (s->getFrameStart() > frame) {
      stop = i;
      break;
    }
    if (s != skip && holds(s, frame)) return answer(s, i, index);
  }
  if (!backward) {
    int i = stop < segments.count && segments.data[stop] == skip ? stop + 1 : stop;
    return answer(getSegment(i), i, index);
  }
  // The nearest segment before the stop that ended before the frame; when
  // the scan ran off the end, that is the last one.
  for (int i = stop - 1; i >= 0; --i)
    if (segments.data[i] != skip && segments.data[i]->getFrameEnd() < frame) return answer(segments.data[i], i, index);
  return answer(nullptr, -1, index);
}

int AnimTrack::getVersionMajor() const { return segments.count > 0 ? segments.data[0]->versionMajor : 0; }

int AnimTrack::getVersionMinor() const { return segments.count > 0 ? segments.data[0]->versionMinor : 0; }

int AnimTrack::addSegment(qrArrayClass<Object*>& objects, qrArrayClass<Camera*>& cameras, int type, int start,
                          int end) {
  if (start == INT_MIN) return -1;
  int at = -1;
  if (AnimTrackSegment* inside = findSegment(start, &at); inside && inside->getFrameStart() != start) return -1;
  AnimTrackSegment* previous = findClosestSegment(start - 1, true, nullptr);
  int nextIndex = -1;
  AnimTrackSegment* next = findClosestSegment(start, false, &nextIndex);
  const int insertAt = next ? nextIndex : segments.count;
  if (next && end >= next->getFrameStart()) end = next->getFrameStart() - 1;
  // A segment holds at least one frame: one added at another's first frame
  // (or ending before it starts) would hold none, and is refused.
  const long long count = static_cast<long long>(end) - start + 1;
  if (count < 1 || count > INT_MAX) return -1;

  AnimTrackSegment* made = makeSegment(type);
  made->frameStart = start;
  made->frameCount = static_cast<int>(count);
  made->cacheDirty = true;
  if (type == kTransition) {
    if (previous) {
      made->copyGroupAndElemListFrom(previous);
    } else if (next) {
      made->copyGroupAndElemListFrom(next);
      next->setAllToInherited();
      made->recreateGroups();
    } else {
      made->setObjects(objects);
    }
  } else {
    // The transitions on either side now fly to or from this pose.
    for (AnimTrackSegment* neighbour : {getSegment(insertAt - 1), getSegment(insertAt)})
      if (neighbour && neighbour->getType() == kTransition) neighbour->cacheDirty = true;
    if (objects.count > 0 && (previous || next)) {
      made->copyGroupAndElemListFrom(previous ? previous : next);
      if (!previous) next->setAllToInherited();
    } else {
      made->setObjects(objects);
      made->setCameras(cameras);
    }
    static_cast<AnimPose*>(made)->setKey();
  }
  made->setAllToInherited();
  segments.insert(made, insertAt - 1);
  return insertAt;
}
