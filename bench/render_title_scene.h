// The title scene the render benchmarks share: three lines of bevelled
// text in DejaVu Sans with their striped face texture, lit by two spot
// lights.
#pragma once

#include <stdlib.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "core/AFileSpec.h"
#include "core/Diagnostics.h"
#include "demo/scenerender/TitleScene.h"
#include "materials/ImageMap.h"
#include "materials/MaterialX.h"
#include "materials/MaterialsSetup.h"
#include "scene/SceneX.h"

// The face texture's file, written once a run into a folder of its own
// (gone at exit): the title names it without a folder, and a bench started
// anywhere but beside it would render the faces untextured. Empty, with the
// reason, when it cannot be written.
inline std::string benchTitleTexture(std::string* error) {
  struct Folder {
    std::string path;
    ~Folder() {
      std::error_code ignored;
      if (!path.empty()) std::filesystem::remove_all(path, ignored);
    }
  };
  static Folder folder;
  if (folder.path.empty()) {
    std::error_code failed;
    std::string pattern = (std::filesystem::temp_directory_path(failed) / "halvoren_title_XXXXXX").string();
    if (failed || !mkdtemp(pattern.data())) {
      *error = "cannot make a folder for the title's texture";
      return {};
    }
    folder.path = pattern;
    if (!writeTitleTexture(folder.path, error)) return {};
  }
  return folder.path + "/" + titlescene::kTextureFile;
}

// Without `textured` the faces keep their material's own colour: their
// material no longer looks up its colour map.
inline bool buildBenchTitleScene(SceneX& scene, std::string* error, bool textured = true) {
  TitleOptions options;
  options.lines = {"Halvoren", "Bevelled Title", "Two Lights"};
  if (!buildTitleScene(scene, options, error)) return false;
  if (!textured) {
    auto* face = dynamic_cast<MaterialX*>(scene.material(titlescene::kFaceMaterial));
    if (!face) {
      *error = "the title has no face material";
      return false;
    }
    face->setFlags(face->getFlags() & ~MaterialX::kColorMapFlag);
    return true;
  }
  const std::string texture = benchTitleTexture(error);
  if (texture.empty()) return false;
  auto* map = dynamic_cast<ImageMap*>(scene.imageMap(titlescene::kTextureMap));
  if (!map) {
    *error = "the title has no texture map";
    return false;
  }
  AFileSpec file(texture.c_str(), 0, 0);
  map->setFSpec(file);
  return true;
}

// Silences diagnostics, sets the materials up and answers the frames per
// case the command line asks for (default 3).
inline int setUpTitleBench(int argc, char** argv) {
  Diagnostics::setSink([](const char*, void*) {}, nullptr);
  setUpMaterials();
  return argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
}
