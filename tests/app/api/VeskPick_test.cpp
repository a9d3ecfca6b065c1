// Picks through rays and viewer pixels of a small scene: the nearest
// object, hidden and disabled objects passed over, the end of the ray,
// ties, the render frame's aspect, and the picked element's property and
// material.
#include <gtest/gtest.h>

#include <string>

#include "animation/AnimTrack.h"
#include "app/api/VeskPick.h"
#include "render/driver/TorvaRenderer.h"
#include "scene/CameraX.h"
#include "tests/app/AppTestSupport.h"

using namespace apptest;

namespace {

class VeskPickTest : public AppTest {
 protected:
  // A cube 10 across centred on (1.3, 0.7, z), so that the camera's axis
  // meets its faces inside an element rather than on a shared edge; the
  // camera stands at (0, 0, 100) looking down -z.
  ObjectP* cube(const char* name, double z, SceneX* in = nullptr) {
    ObjectP* c = object(name, in);
    c->setPrimitiveType(ObjectP::kCube);
    c->setPrimVal1(10);
    c->setPrimVal2(10);
    c->setPrimVal3(10);
    c->makeDirty(Object::kMeshStale | Object::kBoundsStale);
    c->localTransform().setTranslation(Vector3(1.3, 0.7, z));
    return c;
  }
  std::string pickedAtCentre() {
    Object* o = VeskObjectPick(camera, 101, 101, 50, 50, false);
    return o ? o->name() : "none";
  }

  CameraX* camera = new CameraX(&scene, "camera");
};

void expectSameRay(const Ray& a, const Ray& b) {
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(a.p0[i], b.p0[i], 1e-9) << "start " << i;
    EXPECT_NEAR(a.p1[i], b.p1[i], 1e-6) << "end " << i;
  }
}

TEST_F(VeskPickTest, TheNearestShownObjectIsPicked) {
  cube("far", 0);
  ObjectP* nearer = cube("near", 30);
  EXPECT_EQ(pickedAtCentre(), "near");

  nearer->setStatus(1, DAGNode::kDisabled);
  EXPECT_EQ(pickedAtCentre(), "far");
  nearer->setStatus(0, DAGNode::kDisabled);

  // Hidden through its track at the current frame.
  auto* track = new AnimTrack(&scene, "Object Track", AnimTrack::kObjectTrack);
  qrArrayClass<Object*> onTrack;
  onTrack.add(nearer);
  track->setObjectList(onTrack);
  EXPECT_EQ(pickedAtCentre(), "near");
  track->vis = 1;
  EXPECT_EQ(pickedAtCentre(), "far");

  // Away from both.
  EXPECT_EQ(VeskObjectPick(camera, 101, 101, 0, 0, false), nullptr);
  Object* none = nearer;
  int element = 7;
  EXPECT_FALSE(VeskViewportPick(camera, 101, 101, 100, 100, &none, &element, false));
  EXPECT_EQ(none, nullptr);
  EXPECT_EQ(element, -1);
}

TEST_F(VeskPickTest, OnlyHitsBeforeTheEndOfTheRayCount) {
  cube("far", 0);
  cube("near", 30);  // front face at z = 35
  const struct {
    double endZ;
    const char* picked;
  } cases[] = {{35.0, "none"}, {35.01, "none"}, {34.99, "near"}, {-100, "near"}};
  for (const auto& c : cases) {
    Ray ray(Vector3(0, 0, 100), Vector3(0, 0, c.endZ));
    Object* o = nullptr;
    int element = -1;
    const bool hit = VeskRayPick(&scene, ray, &o, &element);
    EXPECT_EQ(hit, o != nullptr);
    EXPECT_EQ(o ? std::string(o->name()) : "none", c.picked) << "ray to z = " << c.endZ;
    EXPECT_EQ(element >= 0, hit);
  }
}

TEST_F(VeskPickTest, OfTwoEqualHitsTheEarlierObjectWins) {
  for (const char* first : {"a", "b"}) {
    SceneX s("ties");
    app.SetScene(&s);
    for (const char* name : {first, first[0] == 'a' ? "b" : "a"}) cube(name, 0, &s);
    Ray ray(Vector3(0, 0, 100), Vector3(0, 0, -100));
    Object* o = nullptr;
    int element = -1;
    ASSERT_TRUE(VeskRayPick(&s, ray, &o, &element));
    EXPECT_STREQ(o->name(), first);
  }
  app.SetScene(&scene);
}

TEST_F(VeskPickTest, AFrameWiderThanTheRenderScalesClicksOutwards) {
  TorvaRenderer renderer;
  renderer.SetRenderSize(100, 100);
  renderer.SetRenderPixelAspectRatio(1.0f);
  app.renderer = &renderer;
  camera->setAspectRatio(2.0);
  // u = 0.75 lies at the frame's edge once scaled by 2.
  const struct {
    int x, y;
    double u, v;
  } cases[] = {{50, 50, 0.5, 0.5}, {75, 50, 1.0, 0.5}, {50, 25, 0.5, 0.0}, {60, 40, 0.7, 0.3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "pixel " << c.x << ", " << c.y);
    expectSameRay(VeskViewportRay(camera, 101, 101, c.x, c.y, false), camera->ray(c.u, c.v));
  }
  // Matching the render frame takes its aspect for the call only: nothing is
  // scaled, and the camera keeps its own ratio.
  const Ray matched = VeskViewportRay(camera, 101, 101, 75, 50, true);
  EXPECT_EQ(camera->getAspectRatio(), 2.0);
  camera->setAspectRatio(1.0);
  expectSameRay(matched, camera->ray(0.75, 0.5));
  camera->setAspectRatio(2.0);
  VeskObjectPick(camera, 101, 101, 75, 50, true);
  EXPECT_EQ(camera->getAspectRatio(), 2.0);

  // Non-square render pixels widen the frame: a ratio of 2 over a square
  // render size leaves the camera's frame of 2 unscaled.
  renderer.SetRenderPixelAspectRatio(2.0f);
  expectSameRay(VeskViewportRay(camera, 101, 101, 75, 50, false), camera->ray(0.75, 0.5));
  app.renderer = nullptr;
}

TEST_F(VeskPickTest, TheClickedElementGivesItsPropertyAndMaterial) {
  ObjectP* c = cube("box", 0);
  SurfaceMaterial* red = material("red");
  SurfaceMaterial* blue = material("blue");
  c->setMtlListName(0, "red", true);   // front face
  c->setMtlListName(1, "blue", true);  // back face
  Object* picked = nullptr;
  EXPECT_EQ(VeskPropertyPick(camera, 101, 101, 50, 50, &picked), 0);
  EXPECT_EQ(picked, c);
  EXPECT_EQ(VeskMaterialPick(camera, 101, 101, 50, 50), red);

  // Turned half round the back face looks at the camera.
  c->localTransform().setRotation(Vector3(180, 0, 0));
  EXPECT_EQ(VeskPropertyPick(camera, 101, 101, 50, 50), 1);
  EXPECT_EQ(VeskMaterialPick(camera, 101, 101, 50, 50), blue);

  picked = c;
  EXPECT_EQ(VeskPropertyPick(camera, 101, 101, 0, 0, &picked), -1);
  EXPECT_EQ(picked, nullptr);
  EXPECT_EQ(VeskPropertyPick(camera, 101, 101, 0, 0), -1);
  EXPECT_EQ(VeskMaterialPick(camera, 101, 101, 0, 0), nullptr);
}

TEST_F(VeskPickTest, AViewerOnePixelAcrossPicksAlongTheAxis) {
  cube("box", 0);
  EXPECT_NE(VeskObjectPick(camera, 1, 1, 0, 0, false), nullptr);
}

TEST_F(VeskPickTest, AFrameMeasuredDownwardsGivesTheSameRays) {
  // The Set-Up window's viewers measure from their bottom row upwards with
  // negative heights: row 0 of a 101-row viewer is -100 from its bottom.
  const struct {
    int x, downY;  // window row, 0 at the top
    double u, v;
  } cases[] = {{0, 0, 0.0, 1.0}, {100, 100, 1.0, 0.0}, {25, 75, 0.25, 0.25}, {50, 10, 0.5, 0.9}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "row " << c.downY);
    expectSameRay(VeskViewportRay(camera, 101, 0 - 100 + 1, c.x, c.downY - 100, false), camera->ray(c.u, c.v));
  }
}

}  // namespace
