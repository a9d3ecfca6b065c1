// The swatch blocks a project may hold, read into new swatches that their
// bins take.
#include <cstring>
#include <memory>

#include "app/TorvaApp.h"
#include "app/scenemanager/TorvaSceneManager.h"
#include "app/scenemanager/TorvaSwatchFiles.h"
#include "app/styles/TorvaLightManager.h"
#include "app/styles/TorvaLightingStyleManager.h"
#include "app/styles/TorvaMaterialManager.h"
#include "app/styles/TorvaObjectStyleManager.h"
#include "core/CommandIO.h"
#include "scene/SceneX.h"
#include "scene/SkipBlock.h"

namespace {

template <class T>
bool holds(const TorvaStyleList<T>* bin, const TorvaStyle* swatch) {
  for (int i = 0; bin && i < bin->count; ++i)
    if (bin->GetListStyle(i) == swatch) return true;
  return false;
}

bool anyBinHolds(const TorvaApp& app, const TorvaStyle* swatch) {
  return holds(app.materialManager ? app.materialManager->bin : nullptr, swatch) ||
         holds(app.objectStyleManager ? app.objectStyleManager->bin : nullptr, swatch) ||
         holds(app.lightManager ? app.lightManager->bin : nullptr, swatch) ||
         holds(app.lightingStyleManager ? app.lightingStyleManager->bin : nullptr, swatch);
}

// A new swatch of the class; light swatches stand for lights of the light
// bin scene.
TorvaStyle* newSwatch(const char* className, TorvaSceneManager& manager) {
  SceneX* scene = manager.scene;
  if (!scene) return nullptr;
  if (std::strcmp(className, "TorvaMaterialStyle") == 0) return new TorvaMaterialStyle(scene);
  if (std::strcmp(className, "TorvaObjectStyle") == 0) return new TorvaObjectStyle(scene);
  if (std::strcmp(className, "TorvaLightStyle") == 0)
    return new TorvaLightStyle(manager.lightBinScene ? manager.lightBinScene : scene);
  if (std::strcmp(className, "TorvaLightingStyle") == 0) return new TorvaLightingStyle(scene, nullptr);
  return nullptr;
}

}  // namespace

namespace swatchfiles {

int ReadSwatchBlock(CommandIO& io, const char* className, TorvaSceneManager& manager) {
  TorvaApp* app = GetApp();
  std::unique_ptr<TorvaStyle> swatch(app ? newSwatch(className, manager) : nullptr);
  if (!swatch) {
    skipBlock(io, className);  // no swatch bins: the project still loads
    return 0;
  }
  const int depth = io.stackDepth();
  io.stackPush(swatch.get());
  int status = 0;
  while (io.stackDepth() > depth && io.hasInput()) {
    status = io.processCommand();
    if (status != 0) break;  // the reader shows this line's message
    if (io.errorMsg[0]) manager.Alert(io.errorMsg, "OK", nullptr, nullptr, 1, "");
  }
  const bool cut = status == 0 && io.stackDepth() > depth;
  while (io.stackDepth() > depth) io.stackPop();
  if (anyBinHolds(*app, swatch.get())) (void)swatch.release();  // its bin owns it
  if (cut) {
    io.setErrorMsg("Scene error: data ends inside <<%s>>.", className);
    return -1;
  }
  if (status == 0) io.errorMsg[0] = 0;
  return status;
}

}  // namespace swatchfiles
