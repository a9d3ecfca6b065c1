// LightingManip: turns one light by mouse drags. A horizontal drag swings it
// about the vertical axis (a drag across the whole viewport once around), a
// vertical drag tilts it up or down (the whole height 180 degrees, held
// between -90 and 90); every drag leaves the z rotation at 0. The first move
// of a drag records one undo step for the light; an ambient light is never
// turned. It also keeps a preview camera looking at the origin from the
// side the main view looks from (allignCameraTo).
#pragma once

#include "core/Vector3.h"
#include "ui/setup/manipulators/MViewport.h"

class Camera;
class LightX;

class LightingManip {
 public:
  LightingManip(Camera* camera, const MViewport& viewport);
  ~LightingManip() = default;
  LightingManip(const LightingManip&) = delete;
  LightingManip& operator=(const LightingManip&) = delete;

  // Stores camera and viewport and forgets the light.
  void reset(Camera* camera, const MViewport& viewport);
  Camera* getCamera() const { return camera; }
  LightX* getLight() const { return light; }
  void setLight(LightX* l) { light = l; }
  const MViewport& getView() const { return viewport; }

  void mouseDown(double x, double y, int shift);
  void mouseMove(double x, double y);
  // The light keeps its new rotation; the undo step was taken at the first move.
  void mouseUp() {}
  void nudge(double, double) {}

  // Stores the light's rotation channel (degrees) as the drag's start.
  void tumbleSetup();
  // The light's rotation from the start and the offset since the press.
  void tumbleMove(double x, double y);

  // Puts this manipulator's camera nine units from the origin on the side
  // from which `view` looks at its target, with view's mode and angles.
  void allignCameraTo(Camera* view);

 private:
  // A light that drags may turn (none for the ambient light).
  bool turnable() const;

  Camera* camera = nullptr;  // not owned
  MViewport viewport;
  LightX* light = nullptr;  // not owned
  Vector3 savedRotation;
  double pressX = 0, pressY = 0;
  int moved = 0;
  int shift = 0;
};
