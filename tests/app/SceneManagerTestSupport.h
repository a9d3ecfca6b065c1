// A scene manager owned by the test's application object, with its scene,
// the process-wide stream switches it changes put back afterwards, and a
// Set-Up window that only remembers what it is told.
#pragma once

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "app/TorvaOptionsWindow.h"
#include "app/scenemanager/TorvaSceneManager.h"
#include "core/CommandIO.h"
#include "core/MemCmdIO.h"
#include "platform/memory/MemoryManager.h"
#include "scene/Object.h"
#include "tests/app/AppTestSupport.h"
#include "ui/toolkit/qrEvent.h"

namespace apptest {

// The overrides store what they are given in public fields, so a test can preset an answer before
// the manager asks for it and look at a value after the manager has set it. Toggles, tab
// refreshes, light and viewer requests also add a word to one string, which therefore shows their
// order too.
class FakeOptionsWindow : public TorvaOptionsWindow {
 public:
  int GetViewerMode() const override { return mode; }
  void SetViewerMode(int m) override { mode = m; }
  int GetViewerTool() const override { return tool; }
  void SetViewerTool(int t) override { tool = t; }
  bool GetObjectAxisMode() const override { return axis; }
  void SetObjectAxisMode(bool on) override { axis = on; }
  Frame GetFrame() const override { return frame; }
  void SetFrame(const Frame& f) override { frame = f; }
  bool HasAnimWindow() const override { return animOpen; }
  Frame GetAnimFrame() const override { return animFrame; }
  // The flag is dropped and PlaceAnimWindow writes the same field, so the stored frame does not
  // show which of the two was called.
  void SetAnimFrame(const Frame& f, bool) override { animFrame = f; }
  void PlaceAnimWindow(const Frame& f) override { animFrame = f; }
  bool AnimWindowShowsAdvancedPane() const override { return animAdvanced; }
  bool GetShowObjectStyleNamesAndNotes() const override { return namesAndNotes; }
  void ToggleObjectStyleNamesAndNotes() override {
    namesAndNotes = !namesAndNotes;
    calls += "toggle ";
  }
  int GetBinScroll(eTab tab) const override { return scroll[tab]; }
  void SetBinScroll(eTab tab, int pos) override { scroll[tab] = pos; }
  void RefreshTab(eTab tab, bool clearEdited) override {
    // Tab 2 adds "refresh2+ " when edits are cleared and "refresh2 " when not. The closing space
    // belongs to each entry, so an expected string needs it as well.
    calls += "refresh" + std::to_string(int(tab)) + (clearEdited ? "+ " : " ");
  }
  void LightTabSceneInit() override { calls += "lightInit "; }
  void SetActiveLight(LightX* light) override {
    activeLight = light;
    calls += "activeLight ";
  }
  void RefreshViewer() override { calls += "viewer "; }

  int mode = 0, tool = 0;
  bool axis = false;
  Frame frame, animFrame;
  bool animOpen = false, animAdvanced = false;
  bool namesAndNotes = false;
  // The tab value indexes this array unchecked, so it has to lie between 0 and 4.
  int scroll[5] = {};
  LightX* activeLight = nullptr;
  std::string calls;
};

class SceneManagerTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    // Saved before the manager exists, so that TearDown restores the values the process had before
    // this test.
    savedPlatform = CommandIO::filePlatform;
    savedSaveMode = CommandIO::saveMode;
    savedSliders = qrEvent::m_RealtimeSliders;
    savedAngle = Object::getDefaultHardShadingAngle();
    manager = new TorvaSceneManager;
    app.AdoptSceneManager(manager);
    app.SetQuiet(true);
    // The scene is assigned directly, without a call to NewScene, so a test starts from a bare
    // scene of this name.
    manager->scene = new SceneX("project");
  }
  void TearDown() override {
    // Set to false rather than to a saved value, so a test may switch it on without cleaning up.
    TorvaSceneManager::SetStandaloneApplication(false);
    CommandIO::filePlatform = savedPlatform;
    CommandIO::saveMode = savedSaveMode;
    qrEvent::m_RealtimeSliders = savedSliders;
    Object::setDefaultHardShadingAngle(savedAngle);
    AppTest::TearDown();
  }

  // Reads a project text into the manager as a load does; the reading
  // loop's status.
  static int read(TorvaSceneManager& into, const std::string& text) {
    // The extra byte holds the line feed stored below, which ends the last line even when the text
    // does not: "ab" takes three bytes, an empty text one.
    Handle h = NewHandle(static_cast<long>(text.size() + 1));
    std::memcpy(*h, text.data(), text.size());
    (*h)[text.size()] = '\n';
    int status = 0;
    {
      // The inner block destroys the reader before the handle it reads from is disposed of.
      MemCmdIO io(&into);
      io.openInput(h, 0);
      status = io.processCommands();
    }
    DisposeHandle(h);
    return status;
  }
  int read(const std::string& text) { return read(*manager, text); }

  // The lines of a text with their indentation taken off, empty ones left out.
  static std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
      // Only spaces count as indentation; a tab stays. A line of nothing but spaces finds no
      // position and is left out like an empty one.
      const size_t first = line.find_first_not_of(' ');
      if (first != std::string::npos) out.push_back(line.substr(first));
    }
    return out;
  }
  // The first word of every line.
  static std::vector<std::string> keywords(const std::string& text) {
    std::vector<std::string> out;
    // A line without a space is kept whole, because the failed search gives the largest length.
    for (const std::string& line : lines(text)) out.push_back(line.substr(0, line.find(' ')));
    return out;
  }

  TorvaSceneManager* manager = nullptr;  // owned by the application object

 private:
  int savedPlatform = 0, savedSaveMode = 0;
  bool savedSliders = true;
  double savedAngle = 40;
};

}  // namespace apptest
