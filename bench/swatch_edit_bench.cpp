// One material edit through its swatch, as the materials tab's sliders
// send one per mouse move: the swatch's setter, its 50 x 50 ball rendered
// again and its swatch file with the folder's index written again. Prints
// milliseconds per edit (wall clock) and the share of each step. The swatch
// folder is a fresh folder under /tmp, removed at the end.
//   swatch_edit_bench [edits] (default 200)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/TorvaApp.h"
#include "app/api/VeskApi.h"
#include "app/api/VeskPutMember.h"
#include "app/scenemanager/TorvaSceneManager.h"
#include "app/styles/TorvaMaterialManager.h"
#include "app/styles/TorvaSwatches.h"
#include "core/AFileSpec.h"
#include "core/Diagnostics.h"
#include "core/ProgramEntry.h"
#include "materials/MaterialX.h"
#include "scene/SceneX.h"
#include "ui/panels/PanelsStartUp.h"

namespace {

using Clock = std::chrono::steady_clock;

double since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

void holdBack(const char*, void*) {}

}  // namespace

static int programMain(int argc, char** argv) {
  const int edits = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
  Diagnostics::setSink(holdBack, nullptr);
  HalvorenStartUp();
  PanelsStartUp();

  char pattern[] = "/tmp/swatch_edit_bench.XXXXXX";
  if (!mkdtemp(pattern)) {
    std::fprintf(stderr, "swatch_edit_bench: no scratch folder\n");
    return 1;
  }
  const std::string folder = pattern;
  AFileSpec root;
  root.spec.folder = folder;
  TorvaSceneManager::SetSwatchRootFolder(&root);

  SceneX scene("bench");
  TorvaApp app;
  app.SetScene(&scene);
  SetApp(&app);
  app.AdoptSceneManager(new TorvaSceneManager);
  app.prefs.LoadPrefData();
  auto* material = new MaterialX(&scene, "Edited");
  material->setDiffuse(Color(0.8f, 0.4f, 0.2f));
  auto* swatch = new TorvaMaterialStyle(&scene, material, ePutKeepExisting);
  app.materialManager->bin->AddStyle(swatch, -2, -2);

  double set = 0, render = 0, write = 0;
  for (int i = 0; i < edits; ++i) {
    Clock::time_point t = Clock::now();
    swatch->SetTransparency(i % 100, false);
    set += since(t);
    t = Clock::now();
    swatch->GetRendering(50, 50);
    render += since(t);
    t = Clock::now();
    app.GetSceneManager()->SaveMaterialSwatches(swatch, false, false);
    write += since(t);
  }
  const double total = set + render + write;

  SetApp(nullptr);
  app.SetScene(nullptr);
  TorvaSceneManager::SetSwatchRootFolder(nullptr);
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);

  std::printf("swatch_edit_bench: %d edits of a material through its swatch\n", edits);
  std::printf("  one edit                 %10.3f ms\n", 1e3 * total / edits);
  std::printf("    setter                 %10.3f ms\n", 1e3 * set / edits);
  std::printf("    50 x 50 ball rendered  %10.3f ms\n", 1e3 * render / edits);
  std::printf("    swatch file and index  %10.3f ms\n", 1e3 * write / edits);
  return 0;
}

int main(int argc, char** argv) {
  return runProgram("swatch_edit_bench", [&] { return programMain(argc, argv); });
}
