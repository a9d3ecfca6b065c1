// The one application object of a fuzz target that goes through the
// managers: started once, in quiet use, with the diagnostics silenced and
// the swatch folders in a scratch folder of the process (a project's swatch
// blocks reach the bins, and the bins their folders: never the user's).
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/TorvaApp.h"
#include "app/scenemanager/TorvaSceneManager.h"
#include "core/AFileSpec.h"
#include "core/Diagnostics.h"

inline const std::string& fuzzSwatchRoot() {
  static const std::string root = "/tmp/fuzz_swatches_" + std::to_string(getpid());
  return root;
}

inline void useFuzzSwatchRoot() {
  std::filesystem::create_directories(fuzzSwatchRoot());
  AFileSpec folder;
  folder.spec.folder = fuzzSwatchRoot();
  TorvaSceneManager::SetSwatchRootFolder(&folder);
}

inline TorvaApp& fuzzQuietApp() {
  static TorvaApp* app = [] {
    Diagnostics::setSink([](const char*, void*) {}, nullptr);
    useFuzzSwatchRoot();
    auto* made = new TorvaApp;
    SetApp(made);
    made->Init();
    made->SetQuiet(true);
    return made;
  }();
  return *app;
}
