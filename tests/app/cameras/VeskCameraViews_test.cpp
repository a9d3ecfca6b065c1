// The nine standard camera views and the lens table, by number and by text.
#include <gtest/gtest.h>

#include <string>

#include "app/cameras/VeskCameraViews.h"
#include "scene/CameraX.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/PrimitiveTestSupport.h"

using namespace apptest;

namespace {

class VeskCameraViewsTest : public AppTest {
 protected:
  // A camera whose every setting differs from what the views and lenses set.
  CameraX* oddCamera(SceneX* in = nullptr) {
    auto* c = new CameraX(in ? in : &scene, "odd");
    c->setTarget(Vector3(5, 6, 7));
    c->setEye(Vector3(-1, -2, -3));
    c->setDistance(77);
    c->setTumbleLeftRight(11);
    c->setTumbleUpDown(12);
    c->setRoll(13);
    c->setLensType("odd");
    c->setProjectionType(1);
    c->setAperture(17);
    c->setLens(19);
    return c;
  }
};

// Every setting the views and lenses touch, comparable and printable.
std::string settings(const Camera& c) {
  char type[Camera::kLensTypeSize];
  c.getLensType(type);
  const Vector3 t = c.getTarget(), e = c.getEye();
  char out[512];
  std::snprintf(out, sizeof out,
                "target %g %g %g eye %g %g %g distance %g tumble %g %g roll %g type %s projection %d aperture %g "
                "lens %g",
                t.x, t.y, t.z, e.x, e.y, e.z, c.getDistance(), c.getTumbleLeftRight(), c.getTumbleUpDown(), c.getRoll(),
                type, c.getProjectionType(), c.getAperture(), c.getLens());
  return out;
}

TEST_F(VeskCameraViewsTest, EachViewSetsItsPlacementAroundTheOrigin) {
  struct Row {
    Vector3 eye;
    double distance, leftRight, upDown;
  };
  const Row rows[kVeskCameraViewCount] = {
      {{0, 0, 500}, 500, 0, 0},          {{500, 0, 0}, 500, 90, 0},         {{-500, 0, 0}, 500, -90, 0},
      {{0, 500, 0}, 500, 0, -90},        {{300, 500, 500}, 768, 30, -20},   {{300, -500, 500}, 768, 30, 20},
      {{-300, 500, 500}, 768, -30, -20}, {{-300, -500, 500}, 768, -30, 20}, {{0, 0, 9}, 9, 0, 0},
  };
  // An empty scene: fitting has nothing to frame and moves nothing.
  for (int view = 0; view < kVeskCameraViewCount; ++view) {
    CameraX* c = oddCamera();
    VeskCameraView(c, view);
    EXPECT_EQ(c->getTarget(), Vector3(0, 0, 0)) << view;
    EXPECT_EQ(c->getEye(), rows[view].eye) << view;
    EXPECT_EQ(c->getDistance(), rows[view].distance) << view;
    EXPECT_EQ(c->getTumbleLeftRight(), rows[view].leftRight) << view;
    EXPECT_EQ(c->getTumbleUpDown(), rows[view].upDown) << view;
    EXPECT_EQ(c->getRoll(), 0.0) << view;
    // Lens settings belong to the lens menu.
    EXPECT_EQ(c->getLens(), 19.0) << view;
    EXPECT_EQ(c->getProjectionType(), 1) << view;
    scene.deleteMember(c);
  }
}

TEST_F(VeskCameraViewsTest, EveryViewButTheLastFitsTheScenesObjects) {
  ObjectP* ball = builtPrimitive(scene, "ball", ObjectP::kSphere, 40);
  ball->localTransform().setTranslation(Vector3(200, 0, 0));
  CameraX* fitted = oddCamera();
  VeskCameraView(fitted, 0);
  // An orbiting camera fits by aiming at the centre of what it frames.
  EXPECT_NEAR(fitted->getTarget().x, 200.0, 1e-6);
  scene.deleteMember(fitted);
  CameraX* close = oddCamera();
  VeskCameraView(close, 8);
  EXPECT_EQ(close->getTarget(), Vector3(0, 0, 0));
  EXPECT_EQ(close->getEye(), Vector3(0, 0, 9));
}

TEST_F(VeskCameraViewsTest, NumbersOutOfRangeAndNullCamerasChangeNothing) {
  CameraX* c = oddCamera();
  const std::string before = settings(*c);
  for (int n : {-1, 9, 100}) VeskCameraView(c, n);
  for (int n : {-1, 7, 100}) VeskCameraLense(c, n);
  for (const char* text : {"#", "#abc", "#0", "#-5", "#12mm", "#99999999999999999999"}) VeskCameraLenseString(c, text);
  VeskCameraLenseString(c, nullptr);
  EXPECT_EQ(settings(*c), before);
  VeskCameraView(nullptr, 0);
  VeskCameraLense(nullptr, 1);
  VeskCameraLenseString(nullptr, "#50");
}

struct LensRow {
  const char* text;  // as VeskCameraLenseString takes it
  int number;        // as VeskCameraLense takes it, -1 for a custom lens
  const char* type;
  int projection;
  double aperture;
  double lens;  // 19 is the odd camera's: lens 0 keeps it
};

const LensRow kLensRows[] = {
    {"0", 0, "0", 1, 200, 19},     {"1", 1, "1", 0, 35, 12},         {"2", 2, "2", 0, 35, 28},
    {"3", 3, "3", 0, 35, 50},      {"4", 4, "4", 0, 35, 85},         {"5", 5, "5", 0, 35, 200},
    {"6", 6, "6", 0, 35, 1000},    {"#135", -1, "#135", 0, 35, 135}, {"2 wide", -1, "2", 0, 35, 28},
    {"none", -1, "0", 1, 200, 19},
};

TEST_F(VeskCameraViewsTest, TheLensTableByNumberAndByText) {
  for (const LensRow& row : kLensRows) {
    for (bool byText : {false, true}) {
      if (!byText && row.number < 0) continue;
      CameraX* c = oddCamera();
      if (byText)
        VeskCameraLenseString(c, row.text);
      else
        VeskCameraLense(c, row.number);
      char type[Camera::kLensTypeSize];
      c->getLensType(type);
      const std::string what = std::string(row.text) + (byText ? " as text" : " as number");
      EXPECT_STREQ(type, row.type) << what;
      EXPECT_EQ(c->getProjectionType(), row.projection) << what;
      EXPECT_EQ(c->getAperture(), row.aperture) << what;
      EXPECT_EQ(c->getLens(), row.lens) << what;
      // Placement belongs to the views menu.
      EXPECT_EQ(c->getEye(), Vector3(-1, -2, -3)) << what;
      scene.deleteMember(c);
    }
  }
}

}  // namespace
