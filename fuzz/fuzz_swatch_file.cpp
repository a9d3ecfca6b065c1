// Swatch files and swatch libraries as the user's folders hold them: the
// bytes read as the one swatch file of a kind's folder (loaded into the
// bins with reconciling, then the folder written again), or appended as a
// library of that kind and saved again. The first byte chooses the kind
// and the use.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/scenemanager/TorvaSceneManager.h"
#include "app/styles/TorvaLightManager.h"
#include "app/styles/TorvaLightingStyleManager.h"
#include "app/styles/TorvaMaterialManager.h"
#include "app/styles/TorvaObjectStyleManager.h"
#include "core/AFile.h"
#include "core/AFileSpec.h"
#include "platform/memory/MacTypes.h"
#include "scene/SceneX.h"
#include "fuzz/FuzzQuietApp.h"

namespace {

// The folder under the swatch root and the file extension that belong to one kind of swatch.
struct Kind {
  const char* folder;
  const char* extension;
};
// Indexed by the low two bits of the input's first byte, so there must be four entries, in the
// same order as the cases of both switches below: material, object style, light, lighting style.
constexpr Kind kKinds[] = {{"Material Swatches", ".qrm"},
                           {"Object Style Swatches", ".qrs"},
                           {"Light Swatches", ".qrl"},
                           {"Lighting Style Swatches", ".qri"}};

// The process id keeps fuzzers running side by side out of each other's files.
std::string scratchRoot() { return "/tmp/fuzz_swatch_file_" + std::to_string(getpid()); }

// A file that cannot be opened is skipped without a report. A size of zero still leaves an empty
// file, which is an input worth reading too.
void writeBytes(const std::string& path, const uint8_t* data, size_t size) {
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
}

// The result of the load is not looked at: the save runs even after a load that refused the file,
// so it also meets whatever bins such a load leaves.
void loadAndSaveFolder(TorvaSceneManager& manager, int kind) {
  int reported = 0;
  switch (kind) {
    case 0:
      manager.LoadMaterialSwatches(&reported, true, true);
      manager.SaveMaterialSwatches(nullptr, false, false);
      break;
    case 1:
      manager.LoadObjectStyleSwatches(&reported, true, true);
      manager.SaveObjectStyleSwatches(nullptr, false, false);
      break;
    case 2:
      manager.LoadLightingSwatches(&reported, true, true);
      manager.SaveLightingSwatches(nullptr, false);
      break;
    default:
      manager.LoadLightingStyleSwatches(&reported, true, true);
      manager.SaveLightingStyleSwatches(nullptr, false);
      break;
  }
}

// One template serves the four managers, which need only AppendLibrary and SaveLibrary in common.
// An input that does not open ends the run before anything is written.
template <class Manager>
void appendAndSave(Manager& manager, const std::string& in, const std::string& out) {
  {
    // The inner block ends the life of the input's file object before the output is opened.
    AFileSpec spec(in.c_str(), 0, 0);
    AFile file(&spec);
    if (file.openFileRead(512000) != 0) return;
    manager.AppendLibrary(file, false);
  }
  AFileSpec spec(out.c_str(), 0, 0);
  AFile file(&spec);
  if (file.openFileWrite(FourCC("TEXT"), FourCC("HVN1"), 512000) != 0) return;
  manager.SaveLibrary(file);
  file.closeFile();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The first byte is read below without a further check.
  if (size < 1) return 0;
  TorvaApp& app = fuzzQuietApp();
  TorvaSceneManager& manager = *app.GetSceneManager();
  const std::string root = scratchRoot();
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root);
  AFileSpec folder;
  folder.spec.folder = root;
  TorvaSceneManager::SetSwatchRootFolder(&folder);
  // The old scene is cleared before the pointer to it is overwritten, and the default members are
  // made once the new scene is in place.
  manager.ClearScene(true);
  manager.scene = new SceneX("fuzz");
  manager.CreateDefaultMembers();

  // Bits 0 and 1 give the kind, bit 2 the use, and the rest are ignored: 6 is a light library (6 &
  // 3 = 2, 6 & 4 set), 1 an object style folder.
  const int kind = data[0] & 3;
  const bool library = (data[0] & 4) != 0;
  if (library) {
    const std::string in = root + "/in.lib", out = root + "/out.lib";
    writeBytes(in, data + 1, size - 1);
    switch (kind) {
      case 0: appendAndSave(*app.materialManager, in, out); break;
      case 1: appendAndSave(*app.objectStyleManager, in, out); break;
      case 2: appendAndSave(*app.lightManager, in, out); break;
      default: appendAndSave(*app.lightingStyleManager, in, out); break;
    }
  } else {
    AFileSpec file;
    const std::string name = std::string("Fuzz") + kKinds[kind].extension;
    if (manager.GetSwatchFile(kKinds[kind].folder, name.c_str(), file) == 0) {
      writeBytes(file.path(), data + 1, size - 1);
      loadAndSaveFolder(manager, kind);
    }
  }
  // Bins and scene live in the shared app, so they are emptied here to keep one input from
  // affecting the next. The swatch root is changed before its directory is removed.
  manager.ClearAllSwatches();
  manager.ClearScene(true);
  useFuzzSwatchRoot();
  std::filesystem::remove_all(root);
  return 0;
}
