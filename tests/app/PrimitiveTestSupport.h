// A primitive object with its mesh built, so that it has bounds to frame.
#pragma once

#include "scene/ObjectP.h"
#include "scene/SceneX.h"

namespace apptest {

inline ObjectP* builtPrimitive(SceneX& scene, const char* name, int kind, double size) {
  auto* p = new ObjectP(&scene, name);
  p->setPrimitiveType(kind);
  p->setPrimVal1(size);
  p->setPrimVal2(size);
  p->setPrimVal3(size);
  p->makeDirty(Object::kMeshStale);
  p->geometry(0, nullptr);
  return p;
}

}  // namespace apptest
