#pragma once

// What the model reader targets share: the readers' reports silenced, and
// the members an import made as the object list a writer takes.
#include "core/Diagnostics.h"
#include "core/qrArrayClass.h"
#include "scene/Object.h"
#include "scene/SceneMember.h"

inline void silenceDiagnostics() {
  static const bool silenced = (Diagnostics::setSink([](const char*, void*) {}, nullptr), true);
  (void)silenced;
}

inline qrArrayClass<Object*> importedObjects(const qrArrayClass<SceneMember*>& created) {
  qrArrayClass<Object*> objects;
  for (int i = 0; i < created.count; ++i) objects.add(static_cast<Object*>(created.data[i]));
  return objects;
}
