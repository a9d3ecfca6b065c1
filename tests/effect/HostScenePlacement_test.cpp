// The arithmetic of the composition's camera and lights in the scene:
// host matrices, the field of view, light types and spot cones.
#include <gtest/gtest.h>

#include "effect/HostScenePlacement.h"

namespace {

TEST(HostScenePlacement, HostMatricesIntoTheScene) {
  const A_Matrix4 general{{{1, 2, 3, 0}, {4, 5, 6, 0}, {7, 8, 9, 0}, {110, 120, 130, 1}}};
  const A_Matrix4 identityAt{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {100, 50, -300, 1}}};
  const struct {
    const char* name;
    A_Matrix4 host;
    double w, h, p;
    double scene[4][4];
  } cases[] = {
      // The centre of a 200 x 100 frame, 300 pixels before it: the scene's origin seen from +z.
      {"camera before the centre", identityAt, 200, 100, 1, {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 300, 1}}},
      // m01, m02, m10, m20 turn over; m12, m21 keep their signs; the last row moves and turns.
      {"every entry", general, 20, 40, 1, {{1, -2, -3, 0}, {-4, 5, 6, 0}, {-7, 8, 9, 0}, {100, -100, -130, 1}}},
      // A pixel aspect of 2 doubles the first column after all that.
      {"pixel aspect", general, 20, 40, 2, {{2, -2, -3, 0}, {-8, 5, 6, 0}, {-14, 8, 9, 0}, {200, -100, -130, 1}}},
  };
  for (const auto& c : cases) {
    double scene[4][4];
    HostMatrixToScene(c.host, c.w, c.h, c.p, scene);
    for (int r = 0; r < 4; ++r)
      for (int k = 0; k < 4; ++k)
        EXPECT_DOUBLE_EQ(scene[r][k], c.scene[r][k]) << c.name << " [" << r << "][" << k << "]";
  }
}

TEST(HostScenePlacement, FieldOfViewFromZoom) {
  const struct {
    double w, p, zoom, degrees;
  } cases[] = {
      {640, 1, 320, 90.0},                       // half the width away: a right angle
      {640, 2, 640, 90.0},                       // the pixel aspect widens the plane
      {96, 1, 96 * 50.0 / 35.0, 38.5800918685},  // a 50 mm lens on a 35 mm aperture
  };
  for (const auto& c : cases) EXPECT_NEAR(HostCameraFieldOfView(c.w, c.p, c.zoom), c.degrees, 1e-5) << c.w;
}

TEST(HostScenePlacement, LightTypesAndCones) {
  const struct {
    AEGP_LightType host;
    int scene;
    bool ambient;
  } types[] = {{AEGP_LightType_PARALLEL, 1, false},
               {AEGP_LightType_SPOT, 2, false},
               {AEGP_LightType_POINT, 0, false},
               {AEGP_LightType_AMBIENT, -1, true},
               {7, -1, false},
               {-1, -1, false}};
  for (const auto& t : types) {
    EXPECT_EQ(SceneLightTypeFor(t.host), t.scene) << t.host;
    EXPECT_EQ(IsAmbientLight(t.host), t.ambient) << t.host;
  }
  const struct {
    double cone, feather, inner, outer;
  } cones[] = {{90, 50, 22.5, 45}, {90, 0, 45, 45}, {60, 100, 0, 30}, {0, 50, 0, 0}};
  for (const auto& c : cones) {
    double inner = -1, outer = -1;
    SpotHalfAngles(c.cone, c.feather, inner, outer);
    EXPECT_DOUBLE_EQ(inner, c.inner) << c.cone << " " << c.feather;
    EXPECT_DOUBLE_EQ(outer, c.outer) << c.cone << " " << c.feather;
  }
}

}  // namespace
