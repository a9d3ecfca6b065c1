// Object files as a user imports them: the bytes read as an object file
// into a scene with its default members, the scene built as a render builds
// it, and its objects exported again.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "app/scenemanager/TorvaSceneManager.h"
#include "app/api/VeskObjectFiles.h"
#include "core/AFileSpec.h"
#include "scene/Object.h"
#include "scene/SceneText.h"
#include "scene/SceneX.h"
#include "fuzz/FuzzQuietApp.h"

namespace {

std::string scratch(const char* name) { return "/tmp/fuzz_object_file_" + std::to_string(getpid()) + name; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TorvaSceneManager& manager = *fuzzQuietApp().GetSceneManager();
  manager.ClearScene(false);
  manager.scene = new SceneX("fuzz");
  manager.CreateDefaultMembers();
  SceneX* scene = manager.GetScene();
  const std::string in = scratch(".qro"), out = scratch("-out.qro");
  if (FILE* f = std::fopen(in.c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  } else {
    return 0;
  }
  AFileSpec file(in.c_str(), 0, 0);
  qrArrayClass<SceneMember*> members;
  if (VeskImportTorvaObjects(file, scene->DAGRoot(), members) == 0) {
    buildSceneGeometry(*scene);
    qrArrayClass<Object*> objects;
    for (int i = 0; i < scene->objectCount(); ++i)
      if (auto* o = dynamic_cast<Object*>(scene->object(i))) objects.add(o);
    AFileSpec written(out.c_str(), 0, 0);
    VeskExportTorvaObjects(written, objects, 0);
  }
  std::remove(in.c_str());
  std::remove(out.c_str());
  return 0;
}
