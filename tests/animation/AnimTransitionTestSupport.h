// A few boxes in a scene of their own with a transition over all of them,
// and poses that hold the boxes at given places, for the transition tests:
// the segments are put in a list the way a track holds them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "animation/AnimPose.h"
#include "animation/AnimTransition.h"
#include "scene/CameraX.h"
#include "scene/SceneX.h"
#include "tests/animation/AnimPoseTestSupport.h"

namespace animtest {

inline std::vector<int> listOf(const qrArrayClass<int>& list) { return {list.data, list.data + list.count}; }

inline void setList(qrArrayClass<int>& list, const std::vector<int>& values) {
  list.count = 0;
  for (int v : values) list.add(v);
}

struct TransitionSample {
  PoseSample::Timing timing;
  SceneX scene;
  AnimTransition transition{&scene, nullptr};
  std::vector<Box*> boxes;
  std::vector<std::unique_ptr<AnimPose>> poses;
  qrArrayClass<AnimTrackSegment*> segments;

  // Box i named "b<i>" at (10 i, 0, 0) unless placed otherwise; the
  // transition runs over frames 0 to 9.
  explicit TransitionSample(int count, std::vector<Vector3> places = {}) {
    qrArrayClass<Object*> objects;
    for (int i = 0; i < count; ++i) {
      const std::string name = "b" + std::to_string(i);
      auto* box = new Box(&scene, name.c_str());
      boxes.push_back(box);
      objects.add(box);
    }
    place(places);
    transition.setObjects(objects);
    transition.frameStart = 0;
    transition.frameCount = 10;
  }

  void place(const std::vector<Vector3>& places) {
    for (size_t i = 0; i < boxes.size(); ++i)
      boxes[i]->localTransform().setTranslation(i < places.size() ? places[i] : Vector3(10.0 * i, 0, 0));
  }

  // A baked pose of every box that holds them at `places` over frames 0 to 9.
  AnimPose* pose(const std::vector<Vector3>& places) {
    place(places);
    qrArrayClass<Object*> objects;
    for (Box* box : boxes) objects.add(box);
    return keyed([&](AnimPose* p) { p->setObjects(objects); });
  }

  // The camera the transition animates (a camera track has no boxes).
  Camera* camera = nullptr;
  void useCamera() {
    camera = new CameraX(&scene, "cam");
    qrArrayClass<Camera*> cameras;
    cameras.add(camera);
    transition.setCameras(cameras);
  }
  // A baked pose of the camera standing with these values.
  AnimPose* cameraPose(CameraCache values) {
    camera->setFromCacheValues(&values, false);
    qrArrayClass<Camera*> cameras;
    cameras.add(camera);
    return keyed([&](AnimPose* p) { p->setCameras(cameras); });
  }

  // A new pose over frames 0 to 9 of the members `fill` gives it, keyed
  // where they stand and baked.
  template <class Fill>
  AnimPose* keyed(Fill fill) {
    poses.push_back(std::make_unique<AnimPose>(&scene, nullptr));
    AnimPose* p = poses.back().get();
    fill(p);
    p->frameCount = 10;
    p->setKey();
    qrArrayClass<AnimTrackSegment*> alone;
    alone.add(p);
    p->cacheDirty = true;
    p->calculateCache(alone, 0, false);
    return p;
  }

  // The track's segment list; answers the transition's index in it.
  int track(std::initializer_list<AnimTrackSegment*> list) {
    segments.count = 0;
    int index = -1;
    for (AnimTrackSegment* s : list) {
      if (s == &transition) index = segments.count;
      segments.add(s);
    }
    return index;
  }

  // Element k's baked lists sized for the element count, as the bake does
  // before it fills them.
  void sizeLists() {
    const int n = transition.getElemList().count;
    transition.launchStart.expandTo(n);
    transition.launchEnd.expandTo(n);
    transition.launchSlots.expandTo(n);
    transition.moves.expandTo(n);
    for (int k = 0; k < n; ++k) {
      transition.launchStart.data[k] = 0.0;
      transition.launchEnd.data[k] = 1.0;
      transition.launchSlots.data[k] = k;
      transition.moves.data[k] = true;
    }
  }
};

}  // namespace animtest
