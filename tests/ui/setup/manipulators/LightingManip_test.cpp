// Light drags: the tilt held at plus or minus 90 degrees, the z rotation
// always 0, the ambient light left alone, one undo step per drag; the
// light manipulator picked by index; the preview camera aligned with a view.
#include "scene/LightX.h"
#include "tests/ui/setup/manipulators/ManipulatorTestSupport.h"

using namespace maniptest;

namespace {

// The ambient light is created first and so has index 0, the key light index 1. The key light
// starts with a z rotation of 30, which makes it visible that a drag sets z to 0.
class LightingManipTest : public ManipulatorTest {
 protected:
  void SetUp() override {
    ManipulatorTest::SetUp();
    ambient = new LightX(timed.get(), "ambient");
    ambient->setLightType(LightX::AMBIENT);
    key = new LightX(timed.get(), "key");
    key->setLightType(LightX::DIRECTIONAL);
    key->localTransform().setRotation(Vector3(10, 20, 30));
    manipulator().setMode(Manipulator::kLight);
  }
  LightX* ambient = nullptr;
  LightX* key = nullptr;
};

TEST_F(LightingManipTest, DragsSwingAndTiltTheLightWithinNinetyDegreesAndNoZTurn) {
  ASSERT_EQ(manipulator().getLightingManip()->getLight(), key) << "the first light after the ambient one";
  EXPECT_EQ(manipulator().getTool(), Manipulator::kTumble) << "light mode tumbles";
  // The full width swings the light 360 degrees and the full height tilts it 180: 50 of 200
  // columns give 90, 10 of 100 rows give 18. The far drags would tilt it by thousands of degrees
  // and show the hold at 90.
  const struct {
    double x, y;
    Vector3 rotation;
  } cases[] = {
      {150, 50, Vector3(10, 20 + 90, 0)},  // a quarter of the width: a quarter turn
      {100, 60, Vector3(10 + 18, 20, 0)},  // down a tenth of the height
      {100, 2000, Vector3(90, 20, 0)},     // far down: held at 90
      {100, -2000, Vector3(-90, 20, 0)},   // far up: held at -90
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "to " << c.x << ", " << c.y);
    // Each row is measured from the same rotation, so the previous drag's result has to be undone
    // first.
    key->localTransform().setRotation(Vector3(10, 20, 30));
    const int before = undoSteps();
    // Passes through the midpoint, so there are two moves and the single undo step is a real
    // check.
    drag({{100, 50}, {(100 + c.x) / 2, (50 + c.y) / 2}, {c.x, c.y}});
    const Vector3 r = key->localTransform().rotation();
    EXPECT_NEAR(r.x, c.rotation.x, 1e-9);
    EXPECT_NEAR(r.y, c.rotation.y, 1e-9);
    EXPECT_EQ(r.z, 0.0);
    EXPECT_EQ(undoSteps(), before + 1) << "one step, at the first move";
  }
  const int before = undoSteps();
  click(100, 50);
  EXPECT_EQ(undoSteps(), before) << "a click records none";
}

TEST_F(LightingManipTest, TheAmbientLightIsNeverTurned) {
  manipulator().setLight(0);
  ASSERT_EQ(manipulator().getLightingManip()->getLight(), ambient);
  ambient->localTransform().setRotation(Vector3(1, 2, 3));
  drag({{100, 50}, {150, 80}});
  const Vector3 r = ambient->localTransform().rotation();
  EXPECT_EQ(r.x, 1.0);
  EXPECT_EQ(r.y, 2.0);
  EXPECT_EQ(r.z, 3.0);
  // Counts for the whole test: neither choosing the light nor dragging it records a step.
  EXPECT_EQ(undoSteps(), 0);
}

TEST_F(LightingManipTest, ALightIndexOutOfRangeChoosesTheFirstLight) {
  for (int index : {-1, 2, 7}) {
    // Chooses the key light first, so that falling back to the ambient one is a change. With two
    // lights, index 2 is the first beyond the end.
    manipulator().setLight(1);
    manipulator().setLight(index);
    EXPECT_EQ(manipulator().getLightingManip()->getLight(), ambient) << "index " << index;
  }
  manipulator().setLight(1);
  EXPECT_EQ(manipulator().getLightingManip()->getLight(), key);
}

TEST_F(LightingManipTest, ThePreviewCameraLooksFromTheViewsSideNineUnitsAway) {
  auto* preview = new CameraX(timed.get(), "lighting_cam");
  // Starts as the opposite of what is expected, so the perspective found later must come from the
  // alignment.
  preview->setProjectionType(Camera::ORTHOGRAPHIC);
  LightingManip lighting(preview, kView);
  // The eye is expected at 9 times the unit vector from the view's target to its eye. For the
  // second row that vector is (3, 4, 0) / 5, giving (5.4, 7.2, 0); the shared z of 10 cancels out.
  const struct {
    Vector3 eye, target, expected;
  } cases[] = {
      {Vector3(0, 0, 50), Vector3(0, 0, 0), Vector3(0, 0, 9)},
      {Vector3(3, 4, 10), Vector3(0, 0, 10), Vector3(5.4, 7.2, 0)},
      {Vector3(5, 5, 5), Vector3(5, 5, 5), Vector3(0, 0, 0)},  // no direction: the origin
  };
  for (const auto& c : cases) {
    camera->setCameraMode(Camera::ORBIT);
    camera->setEye(c.eye);
    camera->setTarget(c.target);
    camera->setRoll(7);
    camera->setTumbleLeftRight(11);
    camera->setTumbleUpDown(13);
    lighting.allignCameraTo(camera);
    expectSame(preview->getEye(), c.expected, "eye");
    expectSame(preview->getTarget(), Vector3(0, 0, 0), "target");
    EXPECT_EQ(preview->getDistance(), 9.0);
    EXPECT_EQ(preview->getProjectionType(), Camera::PERSPECTIVE);
    EXPECT_EQ(preview->getCameraMode(), Camera::ORBIT);
    EXPECT_EQ(preview->getRoll(), 7.0);
    EXPECT_EQ(preview->getTumbleLeftRight(), 11.0);
    EXPECT_EQ(preview->getTumbleUpDown(), 13.0);
  }
  lighting.allignCameraTo(nullptr);  // nothing to align with: nothing happens
}

}  // namespace
