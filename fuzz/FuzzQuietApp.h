// The one application object of a fuzz target that goes through the
// managers: started once, in quiet use, with the diagnostics silenced and
// the swatch folders in a scratch folder of the process (a project's swatch
// blocks reach the bins, and the bins their folders: never the user's).
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <string>

#include "app/TorvaApp.h"
#include "app/scenemanager/TorvaSceneManager.h"
#include "core/AFileSpec.h"
#include "core/Diagnostics.h"

inline const std::string& fuzzSwatchRoot() {
  // Never destroyed: the exit handler below still reads it.
  static const std::string* root = new std::string("/tmp/fuzz_swatches_" + std::to_string(getpid()));
  return *root;
}

// The scratch folder goes with the process: replays run in every test build.
inline void removeFuzzSwatchRoot() {
  std::error_code ignored;
  std::filesystem::remove_all(fuzzSwatchRoot(), ignored);
}

inline void useFuzzSwatchRoot() {
  static const bool removedAtExit = std::atexit(removeFuzzSwatchRoot) == 0;
  (void)removedAtExit;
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
