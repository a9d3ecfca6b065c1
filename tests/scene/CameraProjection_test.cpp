// Camera projections against the textbook frustum and orthographic matrices,
// the render window, pick rays and fitting.
#include <gtest/gtest.h>

#include <cmath>

#include "scene/CameraX.h"
#include "scene/Group.h"
#include "scene/SceneX.h"
#include "tests/scene/SceneTestKinds.h"

using scenetest::Marker;

namespace {

// Checks the axes one by one, so a failure shows which of them is off. A tolerance of 0 demands
// exact equality, as for a target that must not have moved at all.
void expectNear(const Vector3& a, const Vector3& b, double tolerance) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

// The frustum and orthographic matrices as the graphics texts write them,
// for column vectors: m[row][column].
Matrix4 textbookFrustum(double l, double r, double b, double t, double n, double f) {
  // The entries not set below must be 0, so the matrix starts from zero. A point on the near
  // plane, z = -n, comes out with z = -n and w = n, which is depth -1; a point at z = -f comes out
  // at depth +1.
  Matrix4 m = Matrix4::zero();
  m.m[0][0] = 2 * n / (r - l);
  m.m[0][2] = (r + l) / (r - l);
  m.m[1][1] = 2 * n / (t - b);
  m.m[1][2] = (t + b) / (t - b);
  m.m[2][2] = -(f + n) / (f - n);
  m.m[2][3] = -2 * f * n / (f - n);
  // Puts -z into w, so the division by w shrinks things with their distance in front of the
  // camera.
  m.m[3][2] = -1;
  return m;
}

Matrix4 textbookOrtho(double l, double r, double b, double t, double n, double f) {
  // Here w stays 1, so size does not depend on distance. With l = -200 and r = 200 the x scale is
  // 1/200 and x = 200 lands on 1.
  Matrix4 m = Matrix4::zero();
  m.m[0][0] = 2 / (r - l);
  m.m[0][3] = -(r + l) / (r - l);
  m.m[1][1] = 2 / (t - b);
  m.m[1][3] = -(t + b) / (t - b);
  m.m[2][2] = -2 / (f - n);
  m.m[2][3] = -(f + n) / (f - n);
  m.m[3][3] = 1;
  return m;
}

void expectMatrixNear(const Matrix4& a, const Matrix4& b, double tolerance) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_NEAR(a.m[i][j], b.m[i][j], tolerance) << i << "," << j;
}

// A camera-space point through a row-vector projection into normalised
// device coordinates.
Vector3 toDevice(const Matrix4& p, const Vector3& v) {
  double c[4];
  // Row vector times matrix: the translation sits in row 3 and the point's own w counts as 1. The
  // textbook matrices are for column vectors, which is why the tests transpose them before
  // comparing.
  for (int j = 0; j < 4; ++j) c[j] = v.x * p.m[0][j] + v.y * p.m[1][j] + v.z * p.m[2][j] + p.m[3][j];
  // For a perspective matrix c[3] is -z, so the point has to lie in front of the camera; z = 0
  // would divide by zero.
  return Vector3(c[0] / c[3], c[1] / c[3], c[2] / c[3]);
}

class CameraProjection : public ::testing::Test {
 protected:
  // googletest builds a new fixture for each test, so no member or selection carries over. As a
  // fixture member the scene also outlives the cameras that the tests keep on the stack.
  SceneX scene{"projection"};
};

}  // namespace

// The expected matrix is built from the extents the camera itself reports, so this test proves
// that matrix and extents agree, whatever border, offset or aspect did to them. The extents'
// actual sizes are checked in the next test.
TEST_F(CameraProjection, MatricesAreTheTextbookOnesForTheirExtents) {
  CameraX camera(&scene, "cam");
  camera.setClipDistance(2, 500);
  camera.setAspectRatio(1.5);
  camera.setUnderScanBorder(0.1);
  for (int projection : {Camera::PERSPECTIVE, Camera::ORTHOGRAPHIC}) {
    camera.setProjectionType(projection);
    const struct {
      double pixelAspect, viewAspect, offsetX, offsetY;
    } views[] = {{1, 1.5, 0, 0}, {1, 1.0, 0.25, -0.1}, {0.9, 2.0, 0, 0.3}, {1, 0, 0, 0}};
    for (const auto& v : views) {
      double l, r, t, b;
      // The extents come back in the order left, right, top, bottom, while the textbook helpers
      // take bottom before top. Mixing the two up would flip the image.
      Matrix4 m1 = camera.projectionMatrix1(v.pixelAspect, v.offsetX, v.offsetY, v.viewAspect, &l, &r, &t, &b);
      const Matrix4 expected =
          projection == Camera::PERSPECTIVE ? textbookFrustum(l, r, b, t, 2, 500) : textbookOrtho(l, r, b, t, 2, 500);
      expectMatrixNear(m1, transpose(expected), 1e-12);
      // A mirrored frustum would still match a textbook matrix built from its own mirrored
      // extents, so the order of the edges needs a check of its own.
      EXPECT_LT(l, r);
      EXPECT_LT(b, t);
      // The view aspect is the second argument here but the fourth in projectionMatrix1. All are
      // doubles, so the compiler does not notice a swap.
      Matrix4 m2 = camera.projectionMatrix2(v.pixelAspect, v.viewAspect, v.offsetX, v.offsetY, &l, &r, &t, &b);
      expectMatrixNear(m2,
                       transpose(projection == Camera::PERSPECTIVE ? textbookFrustum(l, r, b, t, 2, 500)
                                                                   : textbookOrtho(l, r, b, t, 2, 500)),
                       1e-12);
    }
  }
}

TEST_F(CameraProjection, ExtentsFollowLensApertureAndOffsets) {
  CameraX camera(&scene, "cam");  // lens 50, aperture 35, near 1
  double l, r, t, b;
  camera.projectionMatrix1(1, 0, 0, 0, &l, &r, &t, &b);
  // Half the width at the near plane is near * (aperture / 2) / lens = 1 * 17.5 / 50 = 0.35. The
  // new camera's aspect is 1, so the height is the same.
  EXPECT_NEAR(l, -0.35, 1e-12);
  EXPECT_NEAR(r, 0.35, 1e-12);
  EXPECT_NEAR(t, 0.35, 1e-12);
  EXPECT_NEAR(b, -0.35, 1e-12);

  // A view aspect of 0 is ignored; a narrower view widens the frustum.
  camera.setAspectRatio(2);
  // With aspect 2 the width stays and the height is divided: 0.35 / 2 = 0.175.
  camera.projectionMatrix1(1, 0, 0, 0, &l, &r, &t, &b);
  EXPECT_NEAR(r, 0.35, 1e-12);
  EXPECT_NEAR(t, 0.175, 1e-12);
  // The view's aspect 1 is half the frame's 2, so both extents double, from 0.35 to 0.7 and from
  // 0.175 to 0.35, and the whole frame still fits into the view.
  camera.projectionMatrix1(1, 0, 0, 1, &l, &r, &t, &b);
  EXPECT_NEAR(r, 0.7, 1e-12);
  EXPECT_NEAR(t, 0.35, 1e-12);

  // The offset moves the frustum by that share of its width.
  camera.projectionMatrix1(1, 0.25, 0, 0, &l, &r, &t, &b);
  // The full width is 0.7, so an offset of 0.25 shifts both edges by 0.175: -0.35 becomes -0.175
  // and 0.35 becomes 0.525.
  EXPECT_NEAR(l, -0.175, 1e-12);
  EXPECT_NEAR(r, 0.525, 1e-12);

  // The render projection maps the near plane's corners to the device corners.
  const Matrix4 p = camera.renderProjectionMatrix(2);
  expectNear(toDevice(p, Vector3(0.35, 0.175, -1)), Vector3(1, 1, -1), 1e-12);
  // The opposite corner, pushed out along its line through the eye to the far plane at 30000. The
  // numbers are that much larger, hence the wider tolerance.
  expectNear(toDevice(p, Vector3(-0.35 * 30000, -0.175 * 30000, -30000)), Vector3(-1, -1, 1), 1e-9);
  camera.setProjectionType(Camera::ORTHOGRAPHIC);
  const Matrix4 o = camera.renderProjectionMatrix(2);
  // The default ortho width of 400 gives half a width of 200, and aspect 2 gives half a height of
  // 100.
  expectNear(toDevice(o, Vector3(200, 100, -1)), Vector3(1, 1, -1), 1e-12);

  // pm3 of a perspective camera takes its width from the frame aspect.
  camera.setProjectionType(Camera::PERSPECTIVE);
  // The extent pointers may be null when just the matrix is wanted. The aspect is still 2, so half
  // the width is 2 * 0.35 = 0.7.
  const Matrix4 m3 = camera.projectionMatrix3(1, 1, 0, 0, nullptr, nullptr, nullptr, nullptr);
  expectMatrixNear(m3, transpose(textbookFrustum(-0.7, 0.7, -0.35, 0.35, 1, 30000)), 1e-12);
}

TEST_F(CameraProjection, NonPositiveViewValuesFallBackInsteadOfDividingByZero) {
  CameraX camera(&scene, "cam");
  for (int projection : {Camera::PERSPECTIVE, Camera::ORTHOGRAPHIC}) {
    camera.setProjectionType(projection);
    // Zero and negative values go in as pixel aspect and view aspect. The test asks for finite
    // entries, which rules out both infinity and NaN, and leaves open which fallback is used.
    const Matrix4 all[] = {camera.projectionMatrix1(0, 0, 0, -1, nullptr, nullptr, nullptr, nullptr),
                           camera.projectionMatrix2(0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr),
                           camera.projectionMatrix3(-1, 0, 0, 0, nullptr, nullptr, nullptr, nullptr),
                           camera.renderProjectionMatrix(0)};
    for (const Matrix4& m : all)
      for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) EXPECT_TRUE(std::isfinite(m.m[i][j]));
  }
}

TEST_F(CameraProjection, TheRenderWindowLetterboxesTheFrame) {
  struct Case {
    VWindow view;
    double aspect;
    double border;
    VWindow out;
  };
  // A square frame in a 400 by 200 view is 200 wide and leaves 100 on each side: x runs from 100
  // to 400 - 100 - 1 = 299, while the untouched axis keeps 0 to 200. A view that already has the
  // frame's shape gives all zeros, even with a border. Border 0.1 takes half that share of the
  // view from each side, 20 in x and 10 in y. Border 5 is held to half the view, 200 and 100, so
  // x0 ends up past x1.
  const Case cases[] = {
      {{0, 400, 0, 200}, 1, 0, {100, 299, 0, 200}},  {{0, 200, 0, 400}, 1, 0, {0, 200, 100, 299}},
      {{0, 400, 0, 400}, 1, 0.1, {0, 0, 0, 0}},      {{0, 400, 0, 200}, 1, 0.1, {120, 279, 10, 190}},
      {{0, 0, 0, 200}, 1, 0, {0, 0, 0, 0}},           // an empty view
      {{0, 400, 0, 200}, 0, 0, {0, 0, 0, 0}},         // a frame without shape
      {{0, 400, 0, 200}, 1, 5, {300, 99, 100, 100}},  // a border past the view
  };
  CameraX camera(&scene, "cam");
  for (const Case& c : cases) {
    camera.setUnderScanBorder(c.border);
    // Filled with 7 beforehand, so the zeros expected for some cases must have been written by the
    // call.
    VWindow out{7, 7, 7, 7};
    camera.getRenderWindow(c.view, c.aspect, &out);
    EXPECT_EQ(out.x0, c.out.x0);
    EXPECT_EQ(out.x1, c.out.x1);
    EXPECT_EQ(out.y0, c.out.y0);
    EXPECT_EQ(out.y1, c.out.y1);
  }
}

TEST_F(CameraProjection, RaysRunFromTheNearToTheFarPlane) {
  CameraX camera(&scene, "cam");
  Ray centre = camera.rayCamera(0.5, 0.5);
  expectNear(centre.p0, Vector3(0, 0, -1), 1e-12);
  expectNear(centre.p1, Vector3(0, 0, -30000), 1e-9);
  // The arguments run from 0 to 1 across the frame, with (0, 0) at the lower left corner and (1,
  // 1) at the upper right.
  Ray corner = camera.rayCamera(0, 0);
  expectNear(corner.p0, Vector3(-0.35, -0.35, -1), 1e-12);
  expectNear(corner.p1, Vector3(-0.35 * 30000, -0.35 * 30000, -30000), 1e-6);
  // In the world the default camera stands at (0, 0, 100).
  Ray world = camera.ray(1, 1);
  expectNear(world.p0, Vector3(0.35, 0.35, 99), 1e-9);

  camera.setProjectionType(Camera::ORTHOGRAPHIC);
  camera.setAspectRatio(2);
  Ray ortho = camera.rayCamera(1, 0);
  // x and y are the same at both ends, since orthographic rays run parallel instead of spreading
  // from the eye.
  expectNear(ortho.p0, Vector3(200, -100, -1), 1e-12);
  expectNear(ortho.p1, Vector3(200, -100, -30000), 1e-12);
}

TEST_F(CameraProjection, FittingAUnitCubeBacksTheOrbitOffToTheWorkedDistance) {
  CameraX camera(&scene, "cam");
  auto* cube = new Marker(&scene, "cube");
  (void)cube;
  camera.fitAll(0.1);
  expectNear(camera.getTarget(), Vector3(0, 0, 0), 1e-12);
  // The cube reaches from -1 to 1. With the margin, half the frame must cover 1.1, which takes a
  // distance of 1.1 / 0.35 = 3.142857 from the front face; that face lies 1 in front of the
  // target.
  EXPECT_NEAR(camera.getDistance(), 1 + 1.1 * 100 / 35, 1e-9);
  EXPECT_NEAR(camera.getDistance(), 4.142857, 1e-6);
  EXPECT_NEAR(camera.getOrthoWidth(), 2.2, 1e-12);

  // The nearest face's corners then sit at the margin inside the frame.
  const Matrix4 p = camera.renderProjectionMatrix(1);
  // Holds camera to world until invert() turns it round. The assertion stops the test there,
  // because the corners would mean nothing after a failed inversion.
  Matrix4 toCamera = camera.worldMatrix();
  ASSERT_EQ(toCamera.invert(), 0);
  double widest = 0;
  for (double x : {-1.0, 1.0})
    for (double y : {-1.0, 1.0})
      for (double z : {-1.0, 1.0}) {
        const Vector3 d = toDevice(p, toCamera * Vector3(x, y, z));
        widest = std::fmax(widest, std::fmax(std::fabs(d.x), std::fabs(d.y)));
      }
  // At the front face, 3.142857 away, half the frame is 1.1 wide, so a corner at 1 lands on 1 /
  // 1.1, about 0.909.
  EXPECT_NEAR(widest, 1 / 1.1, 1e-9);
}

TEST_F(CameraProjection, EveryPlacementModeFitsTheSameCube) {
  struct Case {
    int mode;
    double aspect;
    bool vertical;
    double expected;  // distance (orbit) or eye z (others) after the fit
  };
  // With aspect 2 the frame is half as high as wide, so covering 1.1 in height takes 2.2 in half
  // width: 1 + 2.2 / 0.35 = 7.285714. Scaled vertically, the lens angle applies to the height and
  // 4.142857 is enough again.
  const Case cases[] = {
      {Camera::HANDHELD, 1, false, 1 + 1.1 * 100 / 35},
      {Camera::LOOKAT, 1, false, 1 + 1.1 * 100 / 35},
      {Camera::ORBIT, 2, false, 1 + 2.2 * 100 / 35},
      {Camera::ORBIT, 2, true, 1 + 1.1 * 100 / 35},
  };
  for (const Case& c : cases) {
    // A scene for each case, so that cubes from earlier cases do not widen the fit.
    SceneX local("fit");
    auto* cube = new Marker(&local, "cube");
    cube->localTransform().setTranslation(Vector3(5, 0, 0));
    CameraX camera(&local, "cam");
    camera.setCameraMode(c.mode);
    camera.setAspectRatio(c.aspect);
    camera.setScaleVertically(c.vertical);
    camera.setEye(Vector3(0, 0, 100));
    camera.fitAll(0.1);
    if (c.mode == Camera::ORBIT) {
      expectNear(camera.getTarget(), Vector3(5, 0, 0), 1e-12);
      EXPECT_NEAR(camera.getDistance(), c.expected, 1e-9);
    } else {
      expectNear(camera.getEye(), Vector3(5, 0, c.expected), 1e-9);
    }
    expectNear(camera.worldMatrix().origin(), Vector3(5, 0, c.expected), 1e-9);
  }
  // Placed by its channels, the camera does not move; only the width follows.
  CameraX still(&scene, "still");
  new Marker(&scene, "cube");
  still.setCameraMode(Camera::TRANSFORM);
  still.localTransform().setTranslation(Vector3(0, 0, 50));
  still.fitAll(0);
  expectNear(still.worldMatrix().origin(), Vector3(0, 0, 50), 1e-12);
  // No margin this time, so the width is exactly the cube's 2.
  EXPECT_NEAR(still.getOrthoWidth(), 2.0, 1e-12);
}

TEST_F(CameraProjection, AnEmptyObjectDoesNotPoisonTheFit) {
  CameraX camera(&scene, "cam");
  auto* empty = new Marker(&scene, "empty");
  // A default box contains nothing. It must add no point to the fit, neither here nor beside the
  // real cube below.
  empty->box = Bounds3();
  // Nothing but the empty object: nothing moves.
  camera.fitAll(0.1);
  EXPECT_EQ(camera.getDistance(), 100.0);
  EXPECT_EQ(camera.getOrthoWidth(), 400.0);
  expectNear(camera.getTarget(), Vector3(0, 0, 0), 0);

  new Marker(&scene, "cube");
  camera.fitAll(0.1);
  EXPECT_NEAR(camera.getDistance(), 1 + 1.1 * 100 / 35, 1e-9);
  EXPECT_NEAR(camera.getOrthoWidth(), 2.2, 1e-12);
}

TEST_F(CameraProjection, FittingFollowsTheSelection) {
  CameraX camera(&scene, "cam");
  auto* far = new Marker(&scene, "far");
  far->localTransform().setTranslation(Vector3(100, 0, 0));
  auto* group = new Group(&scene, "group");
  auto* inside = new Marker(&scene, "inside");
  inside->attachTo(group->getNameTag());
  inside->localTransform().setTranslation(Vector3(0, 10, 0));

  // The selected group stands for its children.
  scene.select(group);
  camera.fitSelected(0.1);
  expectNear(camera.getTarget(), Vector3(0, 10, 0), 1e-12);
  // The active node is taken as it is.
  scene.select(far);
  camera.fitActive(0.1);
  expectNear(camera.getTarget(), Vector3(100, 0, 0), 1e-12);
  // Nothing selected: nothing moves.
  scene.deselectAll();
  camera.fitActive(0.1);
  expectNear(camera.getTarget(), Vector3(100, 0, 0), 1e-12);
  // Disabled objects are left out of a fit of all.
  far->setStatus(1, DAGNode::kDisabled);
  camera.fitAll(0.1);
  expectNear(camera.getTarget(), Vector3(0, 10, 0), 1e-12);
}
