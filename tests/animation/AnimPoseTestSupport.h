// A pose of a few boxes in a scene of its own, for the pose and arrangement
// tests: standing in a row along x, recorded as the pose's start, baked on
// request.
#pragma once

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "animation/AnimGlobalsSetup.h"
#include "animation/AnimPose.h"
#include "scene/SceneX.h"
#include "tests/animation/AnimTestSupport.h"

namespace animtest {

// For EXPECT_PRED3, which prints both vectors when they differ.
inline bool vnear(const Vector3& got, const Vector3& want, double tolerance) {
  return std::fabs(got.x - want.x) <= tolerance && std::fabs(got.y - want.y) <= tolerance &&
         std::fabs(got.z - want.z) <= tolerance;
}
inline bool finite(Transform t) {
  const Matrix4& m = t.matrix();
  for (const auto& row : m.m)
    for (double v : row)
      if (!std::isfinite(v)) return false;
  return true;
}

struct PoseSample {
  struct Timing {
    Timing() { setUpAnimGlobals(); }
  } timing;
  SceneX scene;
  AnimPose pose{&scene, nullptr};
  std::vector<Box*> boxes;

  // Box i named "b<i>" at (10 i, 0, 0) unless placed otherwise.
  explicit PoseSample(int count, std::vector<Vector3> places = {}) {
    qrArrayClass<Object*> objects;
    for (int i = 0; i < count; ++i) {
      const std::string name = "b" + std::to_string(i);
      auto* box = new Box(&scene, name.c_str());
      box->localTransform().setTranslation(i < static_cast<int>(places.size()) ? places[i] : Vector3(10.0 * i, 0, 0));
      boxes.push_back(box);
      objects.add(box);
    }
    pose.setObjects(objects);
    pose.frameStart = 0;
    pose.frameCount = 10;
    pose.setKey();
  }

  void bake() {
    qrArrayClass<AnimTrackSegment*> segments;
    segments.add(&pose);
    pose.cacheDirty = true;
    pose.calculateCache(segments, 0, false);
  }
  // Where box i's pivot stands now.
  Vector3 at(int i) {
    Transform& t = boxes[i]->localTransform();
    return t.translation() + t.origin();
  }
  // Box i's baked entry.
  Transform& entry(int i) { return *pose.getElemList().data[i]->evaluate(0); }
};

}  // namespace animtest
