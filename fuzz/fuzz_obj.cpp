// The Wavefront OBJ reader over arbitrary bytes (written to a scratch file,
// since it reads files), with a property set, then the mesh passes that
// every imported model goes through.
#include <cstddef>
#include <cstdint>

#include "core/AFileSpec.h"
#include "fuzz/ScratchFile.h"
#include "geometry/ObjDB.h"
#include "geometry/PropertySet.h"
#include "geometry/read_obj.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* path = writeScratchFile(data, size);

  ObjDB mesh;
  PropertySet properties;
  AFileSpec spec(path, 0, 0);
  read_obj(mesh, &properties, spec, nullptr);
  mesh.makeVertexNormals(30, false);
  mesh.makeWireGroups(30);
  return 0;
}
