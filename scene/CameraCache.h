// CameraCache: a snapshot of a camera's placement and optics.
//
// Animation poses keep one per pose and the scene manager's saved views one
// per view. The placement (eye, target, distance, tumbles, roll) is always
// taken; the optics (mode, projection, lens type, aperture, aspect, ortho
// width) only on request. The lens itself, the clip range, the under-scan
// border and the scale-vertically flag are not part of it.
#pragma once

#include "core/Vector3.h"

class Camera;

class CameraCache {
 public:
  static constexpr int kLensTypeSize = 32;

  CameraCache() { Initialize(); }
  // Only the placement is copied; the optics stay.
  CameraCache& operator=(const CameraCache& other);
  CameraCache(const CameraCache& other) = default;

  // The default placement; the optics are left as they are.
  void Initialize();

  // Both groups from or into the camera.
  void getAllValues(Camera* camera);
  void setAllValues(Camera* camera);
  // Only the optics.
  void getExtraValues(Camera* camera);
  void setExtraValues(Camera* camera);

  // The two groups on their own, through the camera's virtual getters and
  // setters.
  void takePlacement(Camera* camera);
  void takeOptics(Camera* camera);
  void givePlacement(Camera* camera) const;
  void giveOptics(Camera* camera) const;

  // Optics. Cleared in a new snapshot: a camera refuses the zero aperture,
  // aspect and width, so unset optics change little when applied.
  int mode = 0;
  int projection = 0;
  char lensType[kLensTypeSize] = {};
  double aperture = 0.0;
  double aspect = 0.0;
  double orthoWidth = 0.0;
  // Placement.
  Vector3 eye{0.0, 0.0, 100.0};
  Vector3 target{0.0, 0.0, 0.0};
  double distance = 100.0;
  double tumbleLeftRight = 0.0;
  double tumbleUpDown = 0.0;
  double roll = 0.0;
};
