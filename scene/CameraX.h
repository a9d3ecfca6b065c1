// CameraX: the camera member of a scene (kind 3).
//
// A new one orbits the origin from (0, 0, 100). A scene always keeps its
// cameras: they mark themselves used.
#pragma once

#include "scene/Camera.h"

class CameraX : public Camera {
 public:
  static constexpr char kClassWord[] = "CameraX";
  // The prefix of the names the member factory gives cameras.
  static constexpr char kNamePrefix[] = "camera";

  CameraX(Scene* scene, const char* name);
  CameraX(Scene* scene, const char* name, const CameraX* source);
  CameraX(Scene* scene, const CameraX* source, int copyMode);

  Registry& commandRegistry() const override;
  const char* className() const override { return kClassWord; }
  int memberType() const override { return kCamera; }
  void determineUsed() override { used = true; }
  SceneMember* copyNamed(Scene* target) const override;
  void reset() override;

  // Both take over the other camera's node part and fields (not its lens type).
  CameraX& operator=(CameraX& other);
  void replaceRef(CameraX& other);

  // Makes the member factory build cameras for "begin CameraX" lines.
  static void registerKind();
};
