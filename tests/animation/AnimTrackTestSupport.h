// A track over a few boxes in a scene of its own, for the track tests:
// boxes standing in a row along x, segments added through the track as the
// editor adds them, and short descriptions of what the track holds.
#pragma once

#include <string>
#include <vector>

#include "animation/AnimElementCache.h"
#include "animation/AnimGlobalsSetup.h"
#include "animation/AnimGroup.h"
#include "animation/AnimPose.h"
#include "animation/AnimTrack.h"
#include "animation/AnimTransition.h"
#include "scene/Camera.h"
#include "scene/SceneX.h"
#include "tests/animation/AnimPoseTestSupport.h"

namespace animtest {

struct TrackSample {
  struct Timing {
    Timing() { setUpAnimGlobals(); }
  } timing;
  SceneX scene;
  std::vector<Box*> boxes;
  qrArrayClass<Object*> objects;
  qrArrayClass<Camera*> noCameras;
  AnimTrack* track;  // the scene's member

  // Box i named "b<i>" at (10 i, 0, 0), all of them animated by the track.
  explicit TrackSample(int count) {
    for (int i = 0; i < count; ++i) {
      auto* box = new Box(&scene, ("b" + std::to_string(i)).c_str());
      box->localTransform().setTranslation(Vector3(10.0 * i, 0, 0));
      boxes.push_back(box);
      objects.add(box);
    }
    track = new AnimTrack(&scene, "track", AnimTrack::kObjectTrack);
    track->setObjectList(objects);
  }

  int add(int type, int start, int end) { return track->addSegment(objects, noCameras, type, start, end); }
  // Groups b0 and b1 as "pair" in segment i.
  AnimGroup* groupPair(int i) {
    qrArrayClass<SceneMember*> pair;
    pair.add(boxes[0]);
    pair.add(boxes[1]);
    return track->getSegment(i)->makeGroup(&scene, "pair", pair, AnimGroup::kHard);
  }
  // A pose over frames 0 to 9 with b0 and b1 grouped, then a transition
  // over frames 10 to 19 that takes the pose's groups and records.
  bool poseAndTransition() {
    return add(AnimTrack::kPose, 0, 9) == 0 && groupPair(0) && add(AnimTrack::kTransition, 10, 19) == 1;
  }
  AnimPose* pose(int i) { return dynamic_cast<AnimPose*>(track->getSegment(i)); }
  // Segments appended as they are, frames first to last (inclusive).
  AnimTrackSegment* append(int type, int start, int end) {
    AnimTrackSegment* s = type == AnimTrack::kPose ? static_cast<AnimTrackSegment*>(track->addPose())
                                                   : static_cast<AnimTrackSegment*>(track->addTransition());
    s->frameStart = start;
    s->frameCount = end - start + 1;
    return s;
  }

  // Each segment as P or T with its frames, e.g. "P0-9 T10-19".
  static std::string layout(const AnimTrack& t) {
    std::string out;
    for (int i = 0; i < t.getSegmentCount(); ++i) {
      AnimTrackSegment* s = t.getSegment(i);
      out += std::string(out.empty() ? "" : " ") + (s->getType() == AnimTrack::kPose ? "P" : "T") +
             std::to_string(s->getFrameStart()) + "-" + std::to_string(s->getFrameEnd());
    }
    return out;
  }
  // The segments' dirty flags, e.g. "d.d".
  static std::string dirt(const AnimTrack& t) {
    std::string out;
    for (int i = 0; i < t.getSegmentCount(); ++i) out += t.getSegment(i)->cacheDirty ? "d" : ".";
    return out;
  }
};

}  // namespace animtest
