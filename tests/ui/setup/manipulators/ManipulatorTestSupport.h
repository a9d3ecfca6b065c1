// A current application over a small scene for the viewer's manipulators:
// the camera "dflt_cam" at (0, 0, 100) looking at the origin, a viewer 201
// by 101 pixels measured as the Set-Up window measures it (bottom row 100,
// top row 0), an undo ring, and a headless screen that counts beeps.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "app/undo/VeskUndo.h"
#include "platform/toolbox/HeadlessScreen.h"
#include "scene/Group.h"
#include "tests/app/tracks/TrackTestSupport.h"
#include "ui/setup/manipulators/LightingManip.h"
#include "ui/setup/manipulators/Manipulator.h"

namespace maniptest {

constexpr int kWidth = 201, kHeight = 101;
inline const MViewport kView = MViewport::ofSize(kWidth, kHeight);

// The camera values a drag may change, compared as doubles.
struct CameraValues {
  double leftRight, upDown, roll, distance, orthoWidth;
  Vector3 eye, target;

  static CameraValues of(Camera* c) {
    return {c->getTumbleLeftRight(), c->getTumbleUpDown(), c->getRoll(),  c->getDistance(),
            c->getOrthoWidth(),      c->getEye(),          c->getTarget()};
  }
};

inline void expectSame(const Vector3& a, const Vector3& b, const char* what) {
  EXPECT_DOUBLE_EQ(a.x, b.x) << what;
  EXPECT_DOUBLE_EQ(a.y, b.y) << what;
  EXPECT_DOUBLE_EQ(a.z, b.z) << what;
}

inline void expectSame(const CameraValues& a, const CameraValues& b) {
  EXPECT_DOUBLE_EQ(a.leftRight, b.leftRight) << "tumble left-right";
  EXPECT_DOUBLE_EQ(a.upDown, b.upDown) << "tumble up-down";
  EXPECT_DOUBLE_EQ(a.roll, b.roll) << "roll";
  EXPECT_DOUBLE_EQ(a.distance, b.distance) << "distance";
  EXPECT_DOUBLE_EQ(a.orthoWidth, b.orthoWidth) << "ortho width";
  expectSame(a.eye, b.eye, "eye");
  expectSame(a.target, b.target, "target");
}

inline void expectNear(const Matrix4& a, const Matrix4& b, double tolerance) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(a[r][c], b[r][c], tolerance) << "element " << r << ", " << c;
}

// The modifier keys of a press and its moves.
struct Keys {
  int shift = 0, control = 0, command = 0, option = 0;
};

class ManipulatorTest : public tracktest::TrackTest {
 protected:
  void SetUp() override {
    TrackTest::SetUp();
    camera->setCameraMode(Camera::LOOKAT);
    camera->setEye(Vector3(0, 0, 100));
    camera->setTarget(Vector3(0, 0, 0));
    camera->setDistance(100);
    camera->setAspectRatio(2.0);
    VeskUndoStacksize(timed.get(), 50);
  }
  void TearDown() override {
    manip.reset();
    TrackTest::TearDown();
  }

  Manipulator& manipulator() {
    if (!manip) manip = std::make_unique<Manipulator>(camera, kView, nullptr, true, nullptr, true);
    return *manip;
  }
  // A cube `size` across centred at the point.
  ObjectP* cube(const char* name, const Vector3& at, double size = 10) {
    ObjectP* c = object(name);
    c->setPrimitiveType(ObjectP::kCube);
    c->setPrimVal1(size);
    c->setPrimVal2(size);
    c->setPrimVal3(size);
    c->makeDirty(Object::kMeshStale | Object::kBoundsStale);
    c->localTransform().setTranslation(at);
    return c;
  }
  int undoSteps() {
    int undo = 0, redo = 0;
    VeskUndoState(timed.get(), &undo, &redo);
    return undo;
  }
  // A press, moves through the points and a release, with the modifiers.
  void drag(std::initializer_list<std::pair<double, double>> points, Keys keys = {}) {
    auto it = points.begin();
    Manipulator& m = manipulator();
    m.mouseDown(it->first, it->second, keys.shift, keys.control, keys.command, keys.option, 0);
    for (++it; it != points.end(); ++it)
      m.mouseMove(it->first, it->second, keys.shift, keys.control, keys.command, keys.option, 0, 0, 0);
    m.mouseUp(0, nullptr, keys.option, keys.command, false);
  }
  void click(double x, double y, Keys keys = {}) { drag({{x, y}}, keys); }

  platform::HeadlessScreen screen{640, 480};
  std::unique_ptr<Manipulator> manip;
};

}  // namespace maniptest
