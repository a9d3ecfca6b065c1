// Cameras and lights fly through a transition of their track.
#include <gtest/gtest.h>

#include "animation/AnimTrack.h"
#include "animation/AnimTransition.h"
#include "scene/CameraX.h"
#include "scene/LightX.h"
#include "scene/SceneX.h"
#include "tests/animation/AnimTrackTestSupport.h"

namespace {

TEST(AnimTrackCameraFlight, CamerasAndLightsMoveBetweenTheirPoses) {
  for (bool smooth : {false, true}) {
    for (int type : {AnimTrack::kCameraTrack, AnimTrack::kLightTrack}) {
      SCOPED_TRACE(testing::Message() << "smooth " << smooth << " type " << type);
      // Declared before the scene, so it outlives the scene and what the loop body builds in it.
      animtest::TrackSample::Timing timing;
      SceneX scene;
      Camera* member = type == AnimTrack::kCameraTrack ? static_cast<Camera*>(new CameraX(&scene, "camera"))
                                                       : static_cast<Camera*>(new LightX(&scene, "light"));
      auto* track = new AnimTrack(&scene, "track", type);
      qrArrayClass<Camera*> one;
      one.add(member);
      qrArrayClass<Object*> none;
      track->setCameraList(one);
      member->setCameraMode(Camera::LOOKAT);
      member->setEye(Vector3(0, 0, 100));
      member->setTarget(Vector3(0, 0, 0));
      ASSERT_EQ(track->addSegment(none, one, AnimTrack::kPose, 0, 9), 0);
      // Moved only after the first pose was added, so each pose holds the eye position current
      // when it was made.
      member->setEye(Vector3(100, 0, 0));
      ASSERT_EQ(track->addSegment(none, one, AnimTrack::kPose, 21, 29), 1);
      // Added last but placed by its frames: it gets index 1 between the poses and the second pose
      // moves to 2, which is why getSegment(1) below is the transition.
      ASSERT_EQ(track->addSegment(none, one, AnimTrack::kTransition, 10, 20), 1);
      static_cast<AnimTransition*>(track->getSegment(1))->doAutoSmooth = smooth;
      // Runs after the smoothing flag is set and before the first evaluate, so the cached path
      // reflects the flag.
      track->calculateCache(-1);
      track->evaluate(5);
      const Vector3 first = member->localTransform().translation();
      track->evaluate(15);
      const Vector3 middle = member->localTransform().translation();
      track->evaluate(25);
      const Vector3 last = member->localTransform().translation();
      EXPECT_NEAR(first.z, 100, 1e-6);
      EXPECT_NEAR(last.x, 100, 1e-6);
      // The poses are about 141 apart. A straight path's midpoint (50, 0, 50) lies about 71 from
      // each, so 10 proves movement without prescribing the path's shape.
      EXPECT_GT((middle - first).length(), 10.0) << middle.x << " " << middle.y << " " << middle.z;
      EXPECT_GT((middle - last).length(), 10.0) << middle.x << " " << middle.y << " " << middle.z;
    }
  }
}

}  // namespace
