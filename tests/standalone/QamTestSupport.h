// The standalone application's object over scratch folders, started as the
// program starts it (splash, main window) on a headless screen, with the
// deliverable's resources and its menu bar; the test answers every alert
// through the recorder.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "app/undo/VeskUndo.h"
#include "platform/events/AppleEvents.h"
#include "platform/quickdraw/PascalString.h"
#include "platform/resources/DeliverableResources.h"
#include "platform/toolbox/EventManager.h"
#include "platform/toolbox/HeadlessScreen.h"
#include "platform/toolbox/Menus.h"
#include "platform/toolbox/WindowServer.h"
#include "platform/toolbox/Windows.h"
#include "standalone/TorvaAppQam.h"
#include "tests/app/SceneLifeTestSupport.h"
#include "tests/support/AlertRecorder.h"
#include "ui/panels/PanelsStartUp.h"
#include "ui/setup/SetupStartUp.h"
#include "ui/toolkit/qrEvent.h"

namespace qamtest {

class QamTest : public apptest::SceneLifeTestOf<TorvaAppQam> {
 protected:
  void SetUp() override {
    SetDeliverableResourceFolder(std::string(HALVOREN_FIXTURES) + "/../../resources");
    platform::ResetAppleEvents();
    qrEvent::ResetDispatcherState();
    PanelsStartUp();
    SetupStartUp();
    startTicks = TickCount();
    SceneLifeTestOf<TorvaAppQam>::SetUp();
    // A loop nobody ends fails instead of waiting for ever.
    platform::WindowServer::get().setIdleLimit(5);
  }
  void TearDown() override {
    TorvaAppQam::QamReleaseMenus();
    // The windows go while the screen is still there.
    app.DisposeWindows();
    platform::WindowServer::get().setIdleLimit(0);
    platform::ResetAppleEvents();
    SceneLifeTestOf<TorvaAppQam>::TearDown();
    qrEvent::ResetDispatcherState();
    SetDeliverableResourceFolder("");
  }

  // A project of one box saved at the path (a new scene first).
  void writeProject(const std::string& path) {
    ASSERT_EQ(manager->NewScene(nullptr, false, false, false), 0);
    new ObjectP(manager->GetScene(), "Box");
    ASSERT_EQ(saveProject(path), 0);
  }
  // One undo step in the current scene.
  void changeScene() {
    SceneX* scene = manager->GetScene();
    ASSERT_NE(scene, nullptr);
    ASSERT_GT(scene->objectCount(), 0);
    VeskUndoStacksize(scene, 8);
    VeskUndoAddModify(scene->object(0), false);
  }
  std::string sceneFile() const { return app.SceneFile().GetPath(); }

  static std::string itemText(MenuRef menu, int item) {
    Str255 text;
    GetMenuItemText(menu, int16_t(item), text);
    char c[256];
    CopyPascalStringToC(text, c);
    return c;
  }
  static bool marked(MenuRef menu, int item) {
    int16_t mark = 0;
    GetItemMark(menu, int16_t(item), &mark);
    return mark != noMark;
  }

  platform::HeadlessScreen screen{1280, 800};
  halvoren_test::AlertRecorder alerts;
  uint32_t startTicks = 0;
};

}  // namespace qamtest
