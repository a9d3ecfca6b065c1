#pragma once

// The model readers over arbitrary bytes (written to a scratch file, since
// they read files): whatever a reader makes of them is written again by the
// format's writer, so that every mesh a reader can build also goes through
// the writer's section split and conversions.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/AFileSpec.h"
#include "core/Diagnostics.h"
#include "fuzz/ScratchFile.h"
#include "scene/DAGNode.h"
#include "scene/Object.h"
#include "scene/SceneX.h"

template <class Read, class Write>
int fuzzModelReader(const uint8_t* data, size_t size, Read read, Write write) {
  // The readers' reports would flood the run.
  Diagnostics::setSink([](const char*, void*) {}, nullptr);
  const char* path = writeScratchFile(data, size);
  SceneX scene;
  qrArrayClass<SceneMember*> created;
  AFileSpec spec(path, 0, 0);
  if (read(spec, scene.DAGRoot(), created) != 0 || created.count == 0) return 0;
  qrArrayClass<Object*> objects;
  for (int i = 0; i < created.count; ++i) objects.add(static_cast<Object*>(created.data[i]));
  const std::string out = std::string(path) + ".out";
  AFileSpec target(out.c_str(), 0, 0);
  write(target, objects);
  return 0;
}
