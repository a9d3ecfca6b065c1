/*
 * Converts host camera and light values into the scene's conventions by plain arithmetic, with no
 * shared state.
 */
#include "effect/HostScenePlacement.h"

#include <cmath>

void HostMatrixToScene(const A_Matrix4& host, double w, double h, double p, double scene[4][4]) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) scene[r][c] = host.mat[r][c];
  scene[3][0] = host.mat[3][0] - w * 0.5;
  scene[3][1] = -(host.mat[3][1] - h * 0.5);
  scene[3][2] = -host.mat[3][2];
  // Turning over y and z on both sides changes the sign only where one index is x and the other is
  // not; the y-z block is turned twice and stays.
  scene[0][1] = -scene[0][1];
  scene[0][2] = -scene[0][2];
  scene[1][0] = -scene[1][0];
  scene[2][0] = -scene[2][0];
  // Row vectors: scaling the first column stretches x after the placement.
  for (int r = 0; r < 4; ++r) scene[r][0] *= p;
}

double HostCameraFieldOfView(double w, double p, double zoom) {
  // A width of 1000 at aspect 1 and zoom 500 gives 90 degrees.
  return 2.0 * std::atan2(w * p * 0.5, zoom) * 57.2957786667;
}

int SceneLightTypeFor(AEGP_LightType type) {
  switch (type) {
    case AEGP_LightType_PARALLEL: return 1;
    case AEGP_LightType_SPOT: return 2;
    case AEGP_LightType_POINT: return 0;
    default: return -1;
  }
}

bool IsAmbientLight(AEGP_LightType type) { return type == AEGP_LightType_AMBIENT; }

void SpotHalfAngles(double cone, double feather, double& inner, double& outer) {
  // A cone of 90 with feather 50 gives inner 22.5 and outer 45.
  inner = double(float(cone + (feather / -100.0) * cone)) * 0.5;
  outer = cone * 0.5;
}
