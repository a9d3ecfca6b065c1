// What the swatch and style-manager tests share: scratch files written and
// read whole, library files opened as the Set-Up window opens them, the
// application's interface texts installed, and answers to the three-button
// alerts given as a user gives them.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "app/AppStrings.h"
#include "core/AFile.h"
#include "core/AFileSpec.h"
#include "platform/memory/MacTypes.h"
#include "platform/resources/DeliverableResources.h"
#include "platform/toolbox/HeadlessScreen.h"
#include "tests/app/SceneManagerTestSupport.h"
#include "tests/support/TestPaths.h"
#include "ui/toolkit/qrAppString.h"
#include "ui/toolkit/qrStringTable.h"

namespace stylestest {

// A scratch folder of its own (emptied) under the build's scratch folder.
inline std::string scratchFolder(const char* name) {
  const std::string folder = std::string(HALVOREN_TEST_TMP) + "/" + name;
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

inline std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void writeText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// A file at a path, opened for reading or writing as the window's library
// commands open one; closed (and, when written, kept) when it goes.
class LibraryFile {
 public:
  LibraryFile(const std::string& path, bool write, OSType type = FourCC("TEXT"))
      : location(path.c_str(), 0, 0), file(&location) {
    opened = (write ? file.openFileWrite(type, FourCC("HVN1"), 512000) : file.openFileRead(512000)) == 0;
  }
  ~LibraryFile() { close(); }
  AFile& get() { return file; }
  bool isOpen() const { return opened; }
  // 0 when everything written was kept.
  int close() {
    if (!opened) return 0;
    opened = false;
    return file.closeFile();
  }

 private:
  AFileSpec location;
  AFile file;
  bool opened = false;
};

// The application's interface texts for the length of a test.
class InterfaceTexts {
 public:
  InterfaceTexts() : previous(GetAppStringTable()) {
    AddAppStrings(table);
    SetAppStringTable(&table);
  }
  ~InterfaceTexts() { SetAppStringTable(previous); }

 private:
  qrStringTable table;
  qrStringTable* previous;
};

// A user in front of the screen who answers the next alert with button 1
// (Return), button 2 (Command-period) or button 3 (a click on it).
class AlertUser {
 public:
  AlertUser() { SetDeliverableResourceFolder(std::string(HALVOREN_FIXTURES) + "/../../resources"); }
  ~AlertUser() { SetDeliverableResourceFolder(""); }

  void willPress(int button) {
    switch (button) {
      case 1: screen.typeKey(platform::HostKey::Return); break;
      case 2:
        screen.keyDown(platform::HostKey::LeftCtrl);
        screen.typeKey(platform::HostKey::Period);
        screen.keyUp(platform::HostKey::LeftCtrl);
        break;
      default:
        // The alert lies centred across, a third of the way down: 420 x 140.
        screen.click((kWidth - 420) / 2 + 30, (kHeight - 140) / 3 + 110);
        break;
    }
  }
  // Lets the last key or click finish before the next alert.
  void settle() { screen.wait(2); }

 private:
  static constexpr int kWidth = 640, kHeight = 480;
  platform::HeadlessScreen screen{kWidth, kHeight};
};

// A Set-Up window whose swatch tabs note what they are asked to do (in
// `calls`, as the scene managers' fake window notes its own).
class SwatchTabsWindow : public apptest::FakeOptionsWindow {
 public:
  void SetupLightingStyleControls(bool rebuild) override { calls += rebuild ? "styles+ " : "styles "; }
  void UpdateLightingStyleSelection() override { calls += "stylesSelection "; }
  void SetupLightStyleControls(bool rebuild) override { calls += rebuild ? "lights+ " : "lights "; }
  void UpdateLightSelection() override { calls += "lightsSelection "; }
  void SetupObjStyleControls(bool rebuild) override { calls += rebuild ? "objStyles+ " : "objStyles "; }
  void UpdateObjStyleSelection() override { calls += "objStylesSelection "; }
  void SetupMaterialControls(bool rebuild, bool clearEdited) override {
    calls += std::string("materials") + (rebuild ? "+" : "") + (clearEdited ? "!" : "") + " ";
  }
  void MaterialPaletteChanged() override { calls += "palette "; }
};

}  // namespace stylestest
