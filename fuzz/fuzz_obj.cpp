// The Wavefront OBJ reader over arbitrary bytes (written to a scratch file,
// since it reads files), with a property set, then the mesh passes that
// every imported model goes through.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "core/AFileSpec.h"
#include "geometry/ObjDB.h"
#include "geometry/PropertySet.h"
#include "geometry/read_obj.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static char path[] = "/tmp/halvoren-fuzz-obj-XXXXXX";
  static int fd = mkstemp(path);
  if (fd < 0) std::abort();
  std::FILE* f = std::fopen(path, "wb");
  if (!f) std::abort();
  std::fwrite(data, 1, size, f);
  std::fclose(f);

  ObjDB mesh;
  PropertySet properties;
  AFileSpec spec(path, 0, 0);
  read_obj(mesh, &properties, spec, nullptr);
  mesh.makeVertexNormals(30, false);
  mesh.makeWireGroups(30);
  return 0;
}
