// The Set-Up window made over a new scene (the ambient light and six
// numbered lights) with its light tab set up for it, swatch files written
// to the test's scratch folders, and the light tabs' controls worked by
// sending their messages.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "app/scenemanager/TorvaSwatchFiles.h"
#include "app/styles/TorvaLightManager.h"
#include "app/styles/TorvaLightingStyleManager.h"
#include "app/styles/TorvaSwatches.h"
#include "app/undo/VeskUndo.h"
#include "platform/resources/DeliverableResources.h"
#include "scene/LightX.h"
#include "scene/SceneX.h"
#include "tests/support/WhileWaiting.h"
#include "tests/support/TestPaths.h"
#include "tests/ui/setup/SetupTestSupport.h"
#include "ui/setup/TorvaLightTab.h"
#include "ui/setup/TorvaLightingStylesTabR.h"
#include "ui/setup/TorvaLightingTabR.h"
#include "ui/setup/TorvaSceneViewer.h"
#include "ui/toolkit/qrEvent.h"

namespace setuptest {

class LightTabsTest : public BoxSceneTest {
 protected:
  void SetUp() override {
    BoxSceneTest::SetUp();
    SetDeliverableResourceFolder(std::string(HALVOREN_FIXTURES) + "/../../resources");
    VeskUndoStacksize(scene, 50);
    app.InitOptionsWindow();
    window()->ViewerSceneInit();
    window()->LightTabSceneInit();
    window()->ClearCalls();
  }
  void TearDown() override {
    BoxSceneTest::TearDown();
    SetDeliverableResourceFolder("");
  }

  TorvaLightTab* lightTab() { return window()->LightEditorTab(); }
  TorvaLightingTabR* lights() { return window()->LightsPanel(); }
  TorvaLightingStylesTabR* styles() { return window()->LightingStylesPanel(); }
  TorvaStyleList<TorvaLightStyle>* lightBin() { return app.lightManager->bin; }
  TorvaStyleList<TorvaLightingStyle>* styleBin() { return app.lightingStyleManager->bin; }
  LightX* light(int i) { return dynamic_cast<LightX*>(scene->light(i)); }
  TorvaSceneViewer* viewer() { return window()->SceneViewer(); }

  // A control's message to a tab, as the control sends it.
  static void send(qrWindow* to, long sender, long code, bool shift = false, bool option = false,
                   long type = eEventCommand) {
    qrEvent event(to, nullptr, Point{0, 0}, 0, static_cast<e_qrEventTypes>(type));
    event.m_SenderID = sender;
    event.m_Message = code;
    event.m_ShiftDown = shift;
    event.m_OptionDown = option;
    to->OnCommand(event);
  }
  // A swatch menu's choice, as the Set-Up window passes it on.
  void chooseSwatchItem(int menu, long item, bool option = false) {
    send(window(), TorvaSetupWindow::kFirstSwatchMenuID + menu, item, false, option);
  }
  // A light swatch in the bin at a cell, of a light of that intensity.
  TorvaLightStyle* binLight(const char* name, int row, int col, double intensity = 0.5) {
    SceneX holder("holder");
    auto* made = new LightX(&holder, name);
    made->setIntensity(intensity);
    return app.lightManager->AddLight(made, row, col);
  }
  std::string lightFile(const char* file) { return swatchFolders.path(swatchfiles::kLights.folder, file); }
  int undoSteps() {
    int undo = 0, redo = 0;
    VeskUndoState(scene, &undo, &redo);
    return undo;
  }

  // The user answers the next alert (and only that one) with "Yes" or "No";
  // whether one was shown.
  void answerNextAlert(bool yes) {
    app.SetQuiet(false);
    user = halvoren_test::AnswerNextAlert(screen, yes);
  }
  bool alertShown() {
    const bool shown = user && user->waitsWithAWindow() > 0;
    user.reset();
    return shown;
  }

  std::unique_ptr<halvoren_test::WhileWaiting> user;
};

}  // namespace setuptest
