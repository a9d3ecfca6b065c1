/*
 * Builds a scene's cameras, new or copied, and gives the member factory its maker; only a new
 * camera is reset, since a reset would overwrite what a copy took from its source.
 */
#include "scene/CameraX.h"

#include "core/Registry.h"
#include "scene/MemberFactory.h"

namespace {

SceneMember* makeCamera(Scene* scene, const char* name) { return new CameraX(scene, name); }

}  // namespace

CameraX::CameraX(Scene* scene, const char* name) : Camera(scene, kCamera, name) {
  CameraX::reset();
  registerAllCommands();
}

CameraX::CameraX(Scene* scene, const char* name, const CameraX* source) : Camera(scene, kCamera, name, source) {
  registerAllCommands();
}

CameraX::CameraX(Scene* scene, const CameraX* source, int copyMode) : Camera(scene, kCamera, source, copyMode) {
  registerAllCommands();
}

Registry& CameraX::commandRegistry() const {
  // Shared by every CameraX and built on the first call.
  static Registry commands(64);
  return commands;
}

SceneMember* CameraX::copyNamed(Scene* into) const { return new CameraX(into, name(), this); }

void CameraX::reset() {
  Camera::reset();
  // Comes after the base reset, which could otherwise replace the mode.
  setCameraMode(ORBIT);
}

CameraX& CameraX::operator=(CameraX& other) {
  assign(other);
  return *this;
}

void CameraX::replaceRef(CameraX& other) { assign(other); }

void CameraX::registerKind() { MemberFactory::registerClass(kClassWord, kNamePrefix, makeCamera); }
