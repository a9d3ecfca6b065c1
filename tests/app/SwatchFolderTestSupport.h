// A scratch folder in place of the support folder that holds "Halvoren
// Swatches", for as long as the object lives: swatch files are written
// and read there, never in the user's own folders.
#pragma once

#include <filesystem>
#include <string>

#include "app/scenemanager/TorvaSceneManager.h"
#include "core/AFileSpec.h"
#include "tests/core/ScratchFolder.h"

namespace apptest {

class ScratchSwatchFolders {
 public:
  ScratchSwatchFolders() {
    AFileSpec folder;
    folder.spec.folder = scratch.path();
    TorvaSceneManager::SetSwatchRootFolder(&folder);
  }
  ~ScratchSwatchFolders() { TorvaSceneManager::SetSwatchRootFolder(nullptr); }
  ScratchSwatchFolders(const ScratchSwatchFolders&) = delete;
  ScratchSwatchFolders& operator=(const ScratchSwatchFolders&) = delete;

  const std::string& root() const { return scratch.path(); }
  // The sub-folder of a kind ("Material Swatches", ...), or a file in it.
  std::string folder(const char* kind) const {
    return scratch / (std::string(TorvaSceneManager::kSwatchFolderName) + "/" + kind);
  }
  std::string path(const char* kind, const std::string& file) const { return folder(kind) + "/" + file; }

  void write(const char* kind, const std::string& file, const std::string& text) const {
    halvoren_test::writeFile(path(kind, file), text);
  }
  std::string read(const char* kind, const std::string& file) const {
    return halvoren_test::readFile(path(kind, file));
  }
  bool exists(const char* kind, const std::string& file) const { return std::filesystem::exists(path(kind, file)); }

 private:
  halvoren_test::ScratchFolder scratch;
};

}  // namespace apptest
