// A track of three segments over a few boxes, for the transition bake and
// evaluation tests: a pose with the boxes where they stand first, the
// transition, and a pose with the boxes where they stand last.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "animation/AnimGlobalsSetup.h"
#include "animation/AnimGroup.h"
#include "animation/AnimPose.h"
#include "animation/AnimTransition.h"
#include "scene/Group.h"
#include "scene/SceneX.h"
#include "tests/animation/AnimPoseTestSupport.h"

namespace animtest {

struct FlightSample {
  struct Timing {
    Timing() { setUpAnimGlobals(); }
  } timing;
  SceneX scene;
  AnimPose first{&scene, nullptr};
  AnimTransition flight{&scene, nullptr};
  AnimPose last{&scene, nullptr};
  std::vector<Box*> boxes;
  qrArrayClass<Object*> objects;
  qrArrayClass<AnimTrackSegment*> segments;

  // Box i named "b<i>" flies from from[i] to to[i]. The first pose holds
  // frames 0 to 9, the transition 10 to 19 (T = 1/11 at its first frame),
  // the last pose 20 to 29.
  FlightSample(const std::vector<Vector3>& from, const std::vector<Vector3>& to) {
    for (size_t i = 0; i < from.size(); ++i) {
      const std::string name = "b" + std::to_string(i);
      auto* box = new Box(&scene, name.c_str());
      boxes.push_back(box);
      objects.add(box);
    }
    place(from);
    first.setObjects(objects);
    first.frameCount = 10;
    first.setKey();
    place(to);
    last.setObjects(objects);
    last.frameStart = 20;
    last.frameCount = 10;
    last.setKey();
    flight.setObjects(objects);
    flight.frameStart = 10;
    flight.frameCount = 10;
    segments.add(&first);
    segments.add(&flight);
    segments.add(&last);
  }

  void place(const std::vector<Vector3>& where) {
    for (size_t i = 0; i < boxes.size() && i < where.size(); ++i) boxes[i]->localTransform().setTranslation(where[i]);
  }
  void placeRotations(const std::vector<Vector3>& angles) {
    for (size_t i = 0; i < boxes.size() && i < angles.size(); ++i) boxes[i]->localTransform().setRotation(angles[i]);
  }
  // Re-records a pose from where the boxes stand now.
  void rekey(AnimPose& pose, const std::vector<Vector3>& where) {
    place(where);
    pose.setKey();
  }

  // A group of the given boxes in all three segments, of one type.
  void group(const char* name, const std::vector<int>& members, int type) {
    for (AnimTrackSegment* s : {static_cast<AnimTrackSegment*>(&first), static_cast<AnimTrackSegment*>(&flight),
                                static_cast<AnimTrackSegment*>(&last)}) {
      qrArrayClass<SceneMember*> list;
      for (int m : members) list.add(boxes[m]);
      s->makeGroup(&scene, name, list, type);
    }
  }

  // Bakes every segment in track order, as the track does.
  void bake() {
    for (int i = 0; i < segments.count; ++i) {
      segments.data[i]->cacheDirty = true;
      segments.data[i]->calculateCache(segments, i, false);
    }
  }

  // Box i's pivot where it stands now, in the scene.
  Vector3 at(int i) {
    const Matrix4& w = boxes[i]->worldMatrix();
    return w * boxes[i]->localTransform().origin();
  }
  AnimElementCache* elem(int i) { return flight.getElemList().data[i]; }
  // The record of a group node in the transition.
  int groupIndex(const char* name) {
    int index = -1;
    AnimTrackSegment::findElem(flight.getElemList(), dynamic_cast<Group*>(scene.group(name)), &index);
    return index;
  }
};

// The transition's fraction at a frame of a sample's transition.
inline double fraction(double frame) { return (frame - 10 + 1) / 11.0; }

// How far along its line of flight an element on an unbowed path stands at
// progress p: the path is a Bezier curve, so not p itself.
inline double along(double p) {
  AnimPath path;
  path.calcPath(0, 1, false);
  return path.evaluate(static_cast<float>(p), 0, 1, nullptr, nullptr, false, 1.0, false, 1.0).x;
}

}  // namespace animtest
