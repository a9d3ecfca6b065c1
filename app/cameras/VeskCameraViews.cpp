#include "app/cameras/VeskCameraViews.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "core/Vector3.h"
#include "scene/Camera.h"

namespace {

struct StandardView {
  Vector3 eye;
  double distance;
  double tumbleLeftRight;
  double tumbleUpDown;
};

constexpr StandardView kViews[kVeskCameraViewCount] = {
    {{0, 0, 500}, 500, 0, 0},          {{500, 0, 0}, 500, 90, 0},         {{-500, 0, 0}, 500, -90, 0},
    {{0, 500, 0}, 500, 0, -90},        {{300, 500, 500}, 768, 30, -20},   {{300, -500, 500}, 768, 30, 20},
    {{-300, 500, 500}, 768, -30, -20}, {{-300, -500, 500}, 768, -30, 20}, {{0, 0, 9}, 9, 0, 0},
};
// The last view frames a single swatch up close and is never fitted.
constexpr int kUnfittedView = 8;
constexpr double kFitMargin = 0.1;

constexpr double kAperture = 35.0;
constexpr double kOrthoAperture = 200.0;
// Focal lengths in millimetres; lens 0 is orthographic and keeps its value.
constexpr double kLenses[kVeskCameraLenseCount] = {0, 12, 28, 50, 85, 200, 1000};

void applyPerspective(Camera* camera, double millimetres) {
  camera->setProjectionType(Camera::PERSPECTIVE);
  camera->setAperture(kAperture);
  camera->setLens(millimetres);
}

}  // namespace

void VeskCameraView(Camera* camera, int view) {
  if (!camera || view < 0 || view >= kVeskCameraViewCount) return;
  const StandardView& v = kViews[view];
  camera->setTarget(Vector3(0, 0, 0));
  camera->setEye(v.eye);
  camera->setDistance(v.distance);
  camera->setTumbleLeftRight(v.tumbleLeftRight);
  camera->setTumbleUpDown(v.tumbleUpDown);
  camera->setRoll(0);
  if (view != kUnfittedView) camera->fitAll(kFitMargin);
}

void VeskCameraLense(Camera* camera, int lens) {
  if (!camera || lens < 0 || lens >= kVeskCameraLenseCount) return;
  char type[16];
  std::snprintf(type, sizeof type, "%d", lens);
  camera->setLensType(type);
  if (lens == 0) {
    camera->setProjectionType(Camera::ORTHOGRAPHIC);
    camera->setAperture(kOrthoAperture);
    return;
  }
  applyPerspective(camera, kLenses[lens]);
}

void VeskCameraLenseString(Camera* camera, const char* lens) {
  if (!camera || !lens) return;
  if (lens[0] != '#') {
    VeskCameraLense(camera, std::atoi(lens));
    return;
  }
  // Only a whole, positive length is a lens; anything else would leave the
  // camera with a lens type that names no lens.
  char* end = nullptr;
  errno = 0;
  const long millimetres = std::strtol(lens + 1, &end, 10);
  if (end == lens + 1 || *end != '\0' || errno == ERANGE || millimetres <= 0) return;
  camera->setLensType(lens);
  applyPerspective(camera, static_cast<double>(millimetres));
}
