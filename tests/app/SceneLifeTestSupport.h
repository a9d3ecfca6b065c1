// An application object with its scene manager made by Init, in quiet use,
// whose preferences, start-up and swatch folders are scratch folders of the
// test: new scenes, loads and saves run as they would in the program
// without touching the user's files.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "animation/AnimGlobals.h"
#include "animation/AnimGlobalsSetup.h"
#include "animation/AnimTrack.h"
#include "app/TorvaApp.h"
#include "app/scenemanager/TorvaSceneManager.h"
#include "app/api/VeskApi.h"
#include "core/AFile.h"
#include "core/AFileSpec.h"
#include "core/CommandIO.h"
#include "core/Diagnostics.h"
#include "materials/MaterialsSetup.h"
#include "scene/ObjectP.h"
#include "scene/SceneX.h"
#include "tests/app/SwatchFolderTestSupport.h"
#include "tests/support/TestPaths.h"
#include "ui/toolkit/qrFileSpec.h"

namespace apptest {

// The file dialogs as a user who picks the given file (or cancels): the
// prompt of the last dialog is kept.
class FakeFileSpec : public qrFileSpec {
 public:
  FakeFileSpec(const std::string& path, bool picks) : qrFileSpec(path.c_str()), location(path.c_str(), 0, 0) {
    choose = picks;
  }
  bool ChooseFileOpen(int, eFileTypes*, char* prompt, char*, char*) override { return ask(prompt); }
  bool ChooseFileSave(int, eFileTypes*, char* prompt, char*, eFileTypes*, int*) override { return ask(prompt); }
  FSSpec* GetSystemFSpec() override { return &location.spec; }

  bool choose = false;
  std::string asked;

 private:
  bool ask(const char* prompt) {
    asked = prompt ? prompt : "";
    return choose;
  }
  AFileSpec location;
};

template <class App>
class SceneLifeTestOf : public ::testing::Test {
 protected:
  void SetUp() override {
    setUpMaterials();
    setUpAnimGlobals();
    AnimTrack::registerKind();
    namespace fs = std::filesystem;
    // One folder per test program: the programs run side by side.
    folder = std::string(HALVOREN_TEST_TMP) + "/scene-life." + std::to_string(getpid());
    fs::remove_all(folder);
    fs::create_directories(prefsFolder());
    fs::create_directories(programFolder());
    fs::create_directories(projectsFolder());
    if (const char* old = std::getenv("XDG_CONFIG_HOME")) savedConfig = old, hadConfig = true;
    setenv("XDG_CONFIG_HOME", prefsFolder().c_str(), 1);
    AFileSpec program;
    program.spec.folder = programFolder();
    TorvaSceneManager::SetStartupFolder(&program);
    savedPlatform = CommandIO::filePlatform;
    savedSaveMode = CommandIO::saveMode;

    SetApp(&app);
    presetsBefore = getPresetsScene() != nullptr;
    app.Init();
    app.SetQuiet(true);
    manager = app.GetSceneManager();
  }

  void TearDown() override {
    SetApp(nullptr);
    // The shared data Init built goes again, as the tests after expect.
    if (!presetsBefore) VeskApiFree();
    TorvaSceneManager::SetStartupFolder(nullptr);
    if (hadConfig)
      setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1);
    else
      unsetenv("XDG_CONFIG_HOME");
    CommandIO::filePlatform = savedPlatform;
    CommandIO::saveMode = savedSaveMode;
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }

  std::string prefsFolder() const { return folder + "/prefs"; }
  std::string programFolder() const { return folder + "/program"; }
  std::string projectsFolder() const { return folder + "/projects"; }
  std::string prefsPath() const { return prefsFolder() + "/" + TorvaSceneManager::kPrefsFileName; }
  std::string startupPath() const { return programFolder() + "/" + TorvaSceneManager::kStartupFileName; }
  std::string projectPath(const char* name) const { return projectsFolder() + "/" + name; }

  static std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  static void writeText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  }
  static bool exists(const std::string& path) { return std::filesystem::exists(path); }
  // The first line where two texts differ, with its number; empty when
  // they are the same.
  static std::string firstDifference(const std::string& a, const std::string& b) {
    std::istringstream inA(a), inB(b);
    std::string lineA, lineB;
    for (int n = 1;; ++n) {
      const bool moreA = static_cast<bool>(std::getline(inA, lineA));
      const bool moreB = static_cast<bool>(std::getline(inB, lineB));
      if (!moreA && !moreB) return "";
      if (moreA != moreB || lineA != lineB)
        return "line " + std::to_string(n) + ": \"" + (moreA ? lineA : "<end>") + "\" / \"" +
               (moreB ? lineB : "<end>") + "\"";
    }
  }

  // Saves the current scene as a project at the path; the save's status.
  int saveProject(const std::string& path) {
    AFileSpec location(path.c_str(), 0, 0);
    AFile file(&location);
    if (file.openFileWrite(FourCC("QRKM"), FourCC("HVN1"), TorvaSceneManager::kFileBufferSize) != 0) return 1;
    return manager->SaveSceneToFile(file);
  }
  // Opens the project at the path as a new scene; NewScene's answer.
  int openProject(const std::string& path) {
    AFileSpec location(path.c_str(), 0, 0);
    return manager->NewScene(&location, false, false, false);
  }

  // A fresh scene with a box on a track of a second's animation.
  void makeAnimatedScene() {
    ASSERT_EQ(manager->NewScene(nullptr, false, false, false), 0);
    new ObjectP(manager->GetScene(), "Box");
    app.trackManager.CreateTracksForOrphanObjects();
  }

  AnimGlobals* timing() const { return dynamic_cast<AnimGlobals*>(manager->GetScene()->getAnimGlobals()); }

  // Quiet use reports what it would have shown; the tests that look for a
  // message take their own capture.
  DiagnosticsCapture quietMessages;
  // Loads and saves read and write swatch folders here.
  ScratchSwatchFolders swatchFolders;
  App app;
  TorvaSceneManager* manager = nullptr;  // owned by the application object
  std::string folder;

 private:
  std::string savedConfig;
  bool hadConfig = false;
  bool presetsBefore = false;
  int savedPlatform = 0, savedSaveMode = 0;
};

using SceneLifeTest = SceneLifeTestOf<TorvaApp>;

}  // namespace apptest
