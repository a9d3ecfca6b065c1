// The one application object of a fuzz target that goes through the
// managers: started once, in quiet use, with the diagnostics silenced.
#pragma once

#include "app/TorvaApp.h"
#include "core/Diagnostics.h"

inline TorvaApp& fuzzQuietApp() {
  static TorvaApp* app = [] {
    Diagnostics::setSink([](const char*, void*) {}, nullptr);
    auto* made = new TorvaApp;
    SetApp(made);
    made->Init();
    made->SetQuiet(true);
    return made;
  }();
  return *app;
}
