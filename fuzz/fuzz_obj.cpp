// The Wavefront OBJ readers over arbitrary bytes (written to a scratch file,
// since they read files): the geometry store's reader with a property set,
// then the mesh passes that every imported model goes through; and the
// model import into a scene of its own, its objects written out again.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/AFileSpec.h"
#include "exchange/VeskExportObj.h"
#include "exchange/VeskImportObj.h"
#include "fuzz/ModelFuzz.h"
#include "fuzz/ScratchFile.h"
#include "geometry/ObjDB.h"
#include "geometry/PropertySet.h"
#include "geometry/read_obj.h"
#include "scene/SceneX.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  silenceDiagnostics();
  const char* path = writeScratchFile(data, size);

  ObjDB mesh;
  PropertySet properties;
  AFileSpec spec(path, 0, 0);
  read_obj(mesh, &properties, spec, nullptr);
  mesh.makeVertexNormals(30, false);
  mesh.makeWireGroups(30);

  SceneX scene;
  qrArrayClass<SceneMember*> created;
  VeskImportObj(spec, scene.DAGRoot(), created);
  const qrArrayClass<Object*> objects = importedObjects(created);
  AFileSpec out(scratchOutputPath(".out.obj"), 0, 0);
  VeskExportObj(out, objects, 1, false, "\n");
  return 0;
}
