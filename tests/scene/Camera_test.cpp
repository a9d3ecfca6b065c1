// Cameras: defaults, the four placement modes, optics setters, copying and
// the snapshot of placement and optics.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "scene/CameraCache.h"
#include "scene/CameraX.h"
#include "scene/SceneX.h"

namespace {

// CameraProjection_test.cpp has the same helper. Both stand in unnamed namespaces, so they do not
// clash when linked into one program.
void expectNear(const Vector3& a, const Vector3& b, double tolerance) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

// Where the camera looks: its world -z axis.
Vector3 viewDirection(Camera& camera) { return unit(-camera.worldMatrix().axis(2)); }

}  // namespace

TEST(Camera, ANewCameraOrbitsTheOriginFromAHundredAway) {
  SceneX scene("cameras");
  CameraX camera(&scene, "cam");
  EXPECT_EQ(camera.memberType(), SceneMember::kCamera);
  EXPECT_EQ(camera.getCameraMode(), Camera::ORBIT);
  EXPECT_STREQ(camera.localTransform().getOperationPriority(), "trs");
  EXPECT_STREQ(camera.localTransform().getRotationPriority(), "zyx");
  // Target at the origin, distance 100 and no tumble put the eye on the positive z axis.
  expectNear(camera.worldMatrix().origin(), Vector3(0, 0, 100), 1e-9);
  expectNear(viewDirection(camera), Vector3(0, 0, -1), 1e-9);
  // Twice the angle whose tangent is half the aperture over the lens: 17.5 / 50 = 0.35 gives 19.29
  // degrees, doubled 38.58.
  EXPECT_NEAR(camera.getFieldOfView(), 2.0 * std::atan(17.5 / 50.0) * 180.0 / M_PI, 1e-4);
  EXPECT_NEAR(camera.getFieldOfView(), 38.58, 0.01);
  char lensType[Camera::kLensTypeSize];
  camera.getLensType(lensType);
  EXPECT_STREQ(lensType, "3");
  EXPECT_EQ(camera.nearClipDistance(), 1.0);
  EXPECT_EQ(camera.farClipDistance(), 30000.0);
  EXPECT_EQ(camera.getOrthoWidth(), 400.0);
}

TEST(Camera, EveryModeAimsAtWhatItIsGiven) {
  SceneX scene("cameras");
  CameraX camera(&scene, "cam");
  const Vector3 target(10, -5, 3);

  camera.setCameraMode(Camera::ORBIT);
  camera.setTarget(target);
  camera.setDistance(50);
  camera.setTumbleLeftRight(30);
  camera.setTumbleUpDown(-20);
  camera.setRoll(15);
  // Kept as a value of its own, because the hand-held placement below has to start from exactly
  // this point.
  const Vector3 eye = camera.worldMatrix().origin();
  EXPECT_NEAR(distance(eye, target), 50, 1e-9);
  // Roll turns the camera about its line of sight, so the 15 degrees do not show in the direction.
  expectNear(viewDirection(camera), unit(target - eye), 1e-9);

  // Hand-held with the same angles at that eye looks the same way.
  camera.setCameraMode(Camera::HANDHELD);
  camera.setEye(eye);
  expectNear(camera.worldMatrix().origin(), eye, 1e-9);
  expectNear(viewDirection(camera), unit(target - eye), 1e-9);

  camera.setCameraMode(Camera::LOOKAT);
  camera.setEye(Vector3(0, 20, 40));
  // Clears the 15 degrees set for the orbit; otherwise the x axis would be tilted and the level
  // check below would fail.
  camera.setRoll(0);
  expectNear(viewDirection(camera), unit(target - Vector3(0, 20, 40)), 1e-9);
  EXPECT_NEAR(camera.worldMatrix().axis(0).y, 0.0, 1e-12);  // level: no roll

  // Placed by its channels, the camera keeps whatever they say.
  camera.setCameraMode(Camera::TRANSFORM);
  // Sets translation, rotation and scale together, because the channels may still hold the result
  // of the last placement.
  camera.localTransform().setTranslation(Vector3(1, 2, 3));
  camera.localTransform().setRotation(Vector3(0, 0, 0));
  camera.localTransform().setScale(Vector3(1, 1, 1));
  expectNear(camera.worldMatrix().origin(), Vector3(1, 2, 3), 1e-12);
}

TEST(Camera, LookingStraightDownStillGivesAValidMatrix) {
  SceneX scene("cameras");
  CameraX camera(&scene, "cam");
  camera.setCameraMode(Camera::LOOKAT);
  // The line of sight runs along the y axis, so no sideways axis can be derived from it and the up
  // direction: their cross product is zero. The camera must fall back to the x axis, which is
  // checked with tolerance 0.
  camera.setEye(Vector3(0, 10, 0));
  camera.setTarget(Vector3(0, 0, 0));
  const Matrix4& m = camera.worldMatrix();
  expectNear(m.axis(0), Vector3(1, 0, 0), 0);
  expectNear(viewDirection(camera), Vector3(0, -1, 0), 1e-12);
  // The first two axes crossed and dotted with the third give 1 for a right-handed set of unit
  // axes, -1 for a mirrored one and 0 for a collapsed one.
  EXPECT_NEAR(dot(m.axis(0) ^ m.axis(1), m.axis(2)), 1.0, 1e-12);

  // Eye on the target: looks down -z.
  camera.setEye(Vector3(0, 0, 0));
  expectNear(viewDirection(camera), Vector3(0, 0, -1), 1e-12);
}

TEST(Camera, FieldOfViewLensAndApertureRefuseWhatIsNotAboveZero) {
  SceneX scene("cameras");
  CameraX camera(&scene, "cam");
  EXPECT_EQ(camera.setFieldOfView(90), 0);
  // The lens is worked out from the aperture: 17.5 / tan(45 degrees) = 17.5.
  EXPECT_NEAR(camera.getLens(), 17.5, 1e-6);
  EXPECT_NEAR(camera.getFieldOfView(), 90, 1e-9);
  // At 180 degrees the tangent of half the angle has no finite value, so no lens fits. NaN makes
  // every ordered comparison false, so a plain test for "not above zero" written as bad <= 0 would
  // let it through.
  for (double bad : {0.0, -10.0, double(NAN), 180.0}) {
    EXPECT_EQ(camera.setFieldOfView(bad), -1) << bad;
    EXPECT_NEAR(camera.getLens(), 17.5, 1e-6);
  }
  for (double bad : {0.0, -1.0, double(NAN), double(INFINITY)}) {
    EXPECT_EQ(camera.setLens(bad), -1);
    EXPECT_EQ(camera.setAperture(bad), -1);
    EXPECT_EQ(camera.setAspectRatio(bad), -1);
    EXPECT_EQ(camera.setOrthoWidth(bad), -1);
  }
  EXPECT_EQ(camera.getAperture(), 35.0);
  EXPECT_EQ(camera.getAspectRatio(), 1.0);
  EXPECT_EQ(camera.setClipDistance(0, 100), -1);
  // Far must be strictly greater than near; equal distances would make the projection divide by f
  // - n = 0.
  EXPECT_EQ(camera.setClipDistance(10, 10), -1);
  EXPECT_EQ(camera.setClipDistance(2, 500), 0);
  // The setter takes a short far distance as it is. Raising it to 30000 belongs to writing and
  // reading scene text.
  EXPECT_EQ(camera.farClipDistance(), 500.0);

  double left, right, bottom, top;
  camera.setAspectRatio(2);
  // Here bottom comes before top, unlike in projectionMatrix1. Width 400 and aspect 2 give 200 and
  // 100 on either side of the centre.
  camera.getOrthoWindow(&left, &right, &bottom, &top);
  EXPECT_EQ(left, -200);
  EXPECT_EQ(right, 200);
  EXPECT_EQ(bottom, -100);
  EXPECT_EQ(top, 100);
}

TEST(Camera, CopyParamsKeepsTheLensTypeWhereAssignmentCopiesIt) {
  SceneX scene("cameras");
  CameraX source(&scene, "source");
  source.setLensType("5");
  source.setLens(85);
  source.setDistance(12);
  CameraX a(&scene, "a"), b(&scene, "b");
  a.copyParams(source);
  // Assigning through a Camera reference picks Camera's assignment operator and not that of
  // CameraX.
  Camera& plain = b;
  plain = source;
  char text[Camera::kLensTypeSize];
  a.getLensType(text);
  EXPECT_STREQ(text, "3");
  b.getLensType(text);
  EXPECT_STREQ(text, "5");
  EXPECT_EQ(a.getLens(), 85);
  EXPECT_EQ(b.getDistance(), 12);

  // Copies carry the lens type and the node part.
  source.setCameraMode(Camera::TRANSFORM);
  source.localTransform().setTranslation(Vector3(7, 8, 9));
  CameraX copy(&scene, "copy", &source);
  copy.getLensType(text);
  EXPECT_STREQ(text, "5");
  expectNear(copy.worldMatrix().origin(), Vector3(7, 8, 9), 1e-12);

  // A lens type is cut to 31 characters.
  a.setLensType("0123456789012345678901234567890123456789");
  a.getLensType(text);
  EXPECT_EQ(std::strlen(text), 31u);
}

TEST(Camera, TheSnapshotCopiesPlacementAlwaysAndOpticsOnRequest) {
  SceneX scene("cameras");
  CameraX camera(&scene, "cam");
  camera.setEye(Vector3(1, 2, 3));
  camera.setDistance(42);
  camera.setRoll(7);
  camera.setProjectionType(Camera::ORTHOGRAPHIC);
  camera.setAperture(24);
  camera.setLensType("9");

  CameraCache placementOnly;
  // With false the optics are left alone, so the aperture stays at the 0 a new snapshot starts
  // with and does not become the camera's 24.
  camera.collectCacheValues(&placementOnly, false);
  EXPECT_EQ(placementOnly.distance, 42);
  EXPECT_EQ(placementOnly.aperture, 0);

  CameraCache all;
  all.getAllValues(&camera);
  EXPECT_EQ(all.projection, Camera::ORTHOGRAPHIC);
  EXPECT_EQ(all.aperture, 24);
  EXPECT_STREQ(all.lensType, "9");

  // Assignment takes only the placement.
  CameraCache other;
  other.aperture = 50;
  other.roll = -3;
  // The source differs in roll and in aperture, so the checks show that one is taken over and the
  // other is not.
  all = other;
  EXPECT_EQ(all.roll, -3);
  EXPECT_EQ(all.aperture, 24);
  EXPECT_EQ(all.projection, Camera::ORTHOGRAPHIC);

  CameraX target(&scene, "target");
  all.setAllValues(&target);
  EXPECT_EQ(target.getRoll(), -3);
  EXPECT_EQ(target.getAperture(), 24);
  EXPECT_EQ(target.getProjectionType(), Camera::ORTHOGRAPHIC);
  // A fresh snapshot's unset optics are refused by the camera.
  CameraCache fresh;
  // The aperture in the new snapshot is 0, which setAperture() refuses because it is not above
  // zero. The target therefore keeps the 24 it got from the snapshot before.
  fresh.setExtraValues(&target);
  EXPECT_EQ(target.getAperture(), 24);
  EXPECT_EQ(target.getAspectRatio(), 1.0);
}

TEST(Camera, CamerasAreAlwaysUsed) {
  SceneX scene("cameras");
  auto* camera = new CameraX(&scene, "cam");
  EXPECT_EQ(scene.cameraCount(), 1);
  // Cleared by hand, so that the true below must come from determineUsed(), although nothing in
  // this scene refers to the camera.
  camera->used = false;
  camera->determineUsed();
  EXPECT_TRUE(camera->used);
}

// A placement given as a whole matrix is taken in the mode's own terms and
// rebuilds the same matrix.
TEST(Camera, APlacementMatrixRebuildsItselfInEveryMode) {
  struct Case {
    int mode;
    Vector3 eye, target;
    double upDown, leftRight, roll;
  };
  // Values that a mode does not use are left at 0, such as the eye for ORBIT or the angles for
  // LOOKAT. LOOKAT and ORBIT each appear with and without roll.
  const Case cases[] = {
      {Camera::ORBIT, {0, 0, 0}, {5, -3, 2}, 20, -35, 0},       {Camera::ORBIT, {0, 0, 0}, {0, 0, 0}, -70, 160, 25},
      {Camera::HANDHELD, {10, 20, 30}, {0, 0, 0}, 45, 90, -10}, {Camera::LOOKAT, {40, 30, 100}, {0, 5, 0}, 0, 0, 0},
      {Camera::LOOKAT, {-20, 80, 10}, {3, 0, -4}, 0, 0, 30},    {Camera::TRANSFORM, {1, 2, 3}, {0, 0, 0}, 10, 20, 30},
  };
  for (const Case& c : cases) {
    // Some modes appear twice, so the roll is added to tell their failures apart.
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " roll " << c.roll);
    SceneX scene;
    CameraX given(&scene, "given");
    CameraX taker(&scene, "taker");
    for (CameraX* camera : {&given, &taker}) {
      camera->setCameraMode(c.mode);
      // A matrix holds the eye and the directions but not how far away the target is. With 120 in
      // both cameras, an orbiting taker can put its target back 120 in front of the eye and arrive
      // at the same placement.
      camera->setDistance(120);
    }
    given.setEye(c.eye);
    given.setTarget(c.target);
    given.setTumbleUpDown(c.upDown);
    given.setTumbleLeftRight(c.leftRight);
    given.setRoll(c.roll);
    // In this mode the angles have to go into the channels themselves: up-down about x, left-right
    // about y and roll about z.
    if (c.mode == Camera::TRANSFORM) given.localTransform().setRotation(Vector3(c.upDown, c.leftRight, c.roll));
    // The taker keeps the reach from eye to target it has.
    taker.setEye(c.eye);
    taker.setTarget(c.target);
    const Matrix4 wanted = given.localTransform().matrix();
    taker.setPlacementFromMatrix(wanted);
    const Matrix4 got = taker.localTransform().matrix();
    // Compares the three axes and, in row 3, the origin. The fourth column is left out.
    for (int r = 0; r < 4; ++r)
      for (int col = 0; col < 3; ++col) EXPECT_NEAR(got.m[r][col], wanted.m[r][col], 1e-9) << r << ", " << col;
  }
}
