// Whole scene files: read one, build every object's geometry, write it,
// read that and write again. The two written texts must be the same: a
// save and a load never change a scene.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "materials/MaterialsSetup.h"
#include "scene/SceneText.h"
#include "scene/SceneX.h"

namespace {

// Read, build and write, as a load, a render and a save do.
std::string loadAndSave(const std::string& text) {
  static const bool materials = (setUpMaterials(), true);
  (void)materials;
  SceneX scene;
  qrArrayClass<CString> messages;
  readSceneText(scene, text, &messages);
  buildSceneGeometry(scene);
  scene.determineUsedMembers(1);
  return sceneText(scene);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string first = loadAndSave(std::string(reinterpret_cast<const char*>(data), size));
  const std::string second = loadAndSave(first);
  if (first != second) {
    std::fprintf(stderr, "The scene changed between two saves.\n--- first\n%s\n--- second\n%s\n", first.c_str(),
                 second.c_str());
    std::abort();
  }
  return 0;
}
