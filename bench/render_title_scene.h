// The title scene the render benchmarks share: three lines of bevelled
// text in DejaVu Sans, lit by two spot lights.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <string>

#include "core/Diagnostics.h"
#include "demo/scenerender/TitleScene.h"
#include "materials/MaterialsSetup.h"
#include "scene/SceneX.h"

inline bool buildBenchTitleScene(SceneX& scene, std::string* error) {
  TitleOptions options;
  options.lines = {"Halvoren", "Bevelled Title", "Two Lights"};
  return buildTitleScene(scene, options, error);
}

// Silences diagnostics, sets the materials up and answers the frames per
// case the command line asks for (default 3).
inline int setUpTitleBench(int argc, char** argv) {
  Diagnostics::setSink([](const char*, void*) {}, nullptr);
  setUpMaterials();
  return argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
}
