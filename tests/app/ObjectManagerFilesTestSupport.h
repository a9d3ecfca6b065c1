// For the tests of objects from artwork and model files: a quiet
// application object over a scene with its default object style and
// an undo ring, a scratch folder for artwork and model files, a Set-Up
// window that counts what the object manager asks of it, and the screen
// and file-dialog answers of the interactive paths.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "app/TorvaOptionsWindow.h"
#include "app/undo/VeskUndo.h"
#include "platform/files/FileDialog.h"
#include "platform/resources/DeliverableResources.h"
#include "platform/toolbox/HeadlessScreen.h"
#include "geometry/InputProfile2.h"
#include "scene/ObjectXStyle.h"
#include "scene/ProfileI.h"
#include "tests/app/AppTestSupport.h"
#include "tests/support/TestPaths.h"

namespace apptest {

class CountingOptionsWindow : public TorvaOptionsWindow {
 public:
  void ReloadObjectList() override { ++reloads; }
  void RefreshViewer() override { ++redraws; }
  bool HasAnimWindow() const override { return true; }
  bool IsAnimPlaying(bool& area) const override {
    area = workArea;
    return playing;
  }
  void StopAnim() override { playing = false; }
  void SendAnimCommand(int command) override { commands += std::to_string(command) + " "; }
  void TakeFocus() override { ++focus; }

  int reloads = 0, redraws = 0, focus = 0;
  bool playing = false, workArea = false;
  std::string commands;
};

class ObjectCreationTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    app.SetQuiet(true);
    // The default style bevels with a straight side, as a scene's default
    // style has a bevel of the library.
    auto* side = new ProfileI(&scene, "Side");
    CompositeCurve2 outline;
    Curve2 piece;
    piece.appendPoint(Vector2(0, 0));
    piece.appendPoint(Vector2(0, 100));
    outline.curves.add(piece);
    outline.verifyFlags();
    side->profileGeom()->outlines.add(outline);
    auto* style = new ObjectXStyle(&scene, "defaultObjXStyle", ObjectXStyle::kAllParts);
    style->setPerimProfile(side->name());
    VeskUndoStacksize(&scene, 16);
    // One folder per test: the tests may run side by side.
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    folder = std::string(HALVOREN_TEST_TMP) + "/object-manager/" + test->test_suite_name() + "." + test->name();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
  }
  void TearDown() override {
    platform::clearFileDialogAnswers();
    SetDeliverableResourceFolder("");
    AppTest::TearDown();
  }

  // Interactive use on a headless screen, with the dialogs' resources.
  void interactive() {
    SetDeliverableResourceFolder(std::string(HALVOREN_FIXTURES) + "/../../resources");
    app.SetQuiet(false);
  }
  // The next file dialog picks the file (or is cancelled).
  static void answerDialog(const std::string& path, bool cancel = false) {
    platform::FileDialogAnswer answer;
    answer.path = path;
    answer.cancel = cancel;
    platform::queueFileDialogAnswer(answer);
  }

  std::string write(const std::string& name, const std::string& bytes) const {
    const std::string path = folder + "/" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  // A PostScript-based artwork file around the body.
  std::string artwork(const std::string& name, const std::string& body) const {
    return write(name, "%!PS-Adobe-3.0\n%%Creator: object manager tests\n%%EndComments\n%%BeginSetup\n%%EndSetup\n" +
                           body + "%%PageTrailer\n%%Trailer\n%%EOF\n");
  }
  static AFileSpec spec(const std::string& path) { return AFileSpec(path.c_str(), 0, 0); }

  int undoSteps() {
    int undo = 0, redo = 0;
    VeskUndoState(&scene, &undo, &redo);
    return undo;
  }

  TorvaObjectManager& manager() { return app.objectManager; }

  platform::HeadlessScreen screen{800, 600};
  std::string folder;
};

}  // namespace apptest
