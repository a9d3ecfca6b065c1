// The 3D Studio reader over arbitrary bytes (written to a scratch file,
// since it reads files), into a scene of its own; then what it imported is
// written out again, as an export after an import would.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/AFileSpec.h"
#include "exchange/Vesk3DS.h"
#include "fuzz/ModelFuzz.h"
#include "fuzz/ScratchFile.h"
#include "scene/SceneX.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  silenceDiagnostics();
  const char* path = writeScratchFile(data, size);
  SceneX scene;
  AFileSpec spec(path, 0, 0);
  qrArrayClass<SceneMember*> created;
  float angle = 30;
  VeskImport3DS(spec, scene.DAGRoot(), created, &angle);
  const qrArrayClass<Object*> objects = importedObjects(created);
  AFileSpec out(scratchOutputPath(".out.3ds"), 0, 0);
  VeskWrite3DS(out, objects, 0, false, 1);
  return 0;
}
