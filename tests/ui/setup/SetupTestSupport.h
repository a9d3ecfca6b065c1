// The effect plug-in's application object over scratch folders, with the
// Set-Up window's library installed and a headless screen large enough for
// the Set-Up window: an editing run runs as in the plug-in, the test acting
// as the user while the window waits for input.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <cstdint>
#include <string>
#include <vector>

#include "app/TorvaAppAE.h"
#include "platform/memory/MemoryManager.h"
#include "platform/toolbox/HeadlessScreen.h"
#include "platform/toolbox/WindowServer.h"
#include "platform/toolbox/Windows.h"
#include "scene/ObjectP.h"
#include "scene/ObjectX.h"
#include "scene/SceneX.h"
#include "tests/app/SceneLifeTestSupport.h"
#include "tests/support/ChamferStyle.h"
#include "tests/support/ClickControl.h"
#include "ui/panels/TorvaViewerWindow.h"
#include "ui/setup/SetupStartUp.h"
#include "ui/setup/TorvaSetupWindow.h"
#include "ui/toolkit/qrButton.h"
#include "ui/toolkit/qrEvent.h"

namespace setuptest {

class EditingRunTest : public apptest::SceneLifeTestOf<TorvaAppAE> {
 protected:
  void SetUp() override {
    SceneLifeTestOf<TorvaAppAE>::SetUp();
    SetupStartUp();
    // A run nobody ends fails instead of waiting for ever.
    platform::WindowServer::get().setIdleLimit(5);
  }
  void TearDown() override {
    // The Set-Up window and its menus go while the screen is still there.
    app.DeleteOptionsWindow();
    platform::WindowServer::get().setIdleLimit(0);
    SceneLifeTestOf<TorvaAppAE>::TearDown();
  }

  TorvaSetupWindow* window() const { return dynamic_cast<TorvaSetupWindow*>(app.optionsWindow); }

  // Clicks the middle of a control of a shown window.
  void click(qrWindow* control) { halvoren_test::clickControl(screen, control); }

  // The scene (without the editor's settings) as the memory stream writes it.
  std::string stream() {
    Handle h = NewHandle(0);
    int length = 0;
    EXPECT_EQ(manager->SaveSceneToMemory(h, 0, 0, &length, false, false, true), 0);
    std::string text(*h, std::strlen(*h));
    DisposeHandle(h);
    return text;
  }
  // Read back once, as the revert reads it.
  void settle() {
    Handle h = NewHandle(0);
    int length = 0;
    ASSERT_EQ(manager->SaveSceneToMemory(h, 0, 0, &length, false, true, true), 0);
    ASSERT_EQ(manager->LoadSceneFromMemory(h, false, 0, false), 0);
    DisposeHandle(h);
  }

  platform::HeadlessScreen screen{1280, 800};
};

// A new scene holding one primitive, "Box", and a dispatcher that remembers
// no earlier screen; the Set-Up window is the test's to make.
class BoxSceneTest : public EditingRunTest {
 protected:
  void SetUp() override {
    EditingRunTest::SetUp();
    qrEvent::ResetDispatcherState();
    ASSERT_EQ(manager->NewScene(nullptr, false, false, false), 0);
    scene = manager->GetScene();
    box = new ObjectP(scene, "Box");
  }
  void TearDown() override {
    EditingRunTest::TearDown();
    qrEvent::ResetDispatcherState();
  }
  // An extruded object with a bevel style, made the selection.
  void selectExtruded() {
    chamfer::makeStyle(*scene);
    auto* extruded = new ObjectX(scene, "Extruded");
    extruded->setStyle("style");
    scene->select(extruded);
    app.objectManager.ObjectSelectionChanged();
  }
  // The preview's pixels, every third one each way, as the window holds them.
  std::vector<uint32_t> previewPixels() {
    qrRect view;
    window()->ViewerWindow()->GetWindowRectGlobal(&view);
    std::vector<uint32_t> out;
    for (long y = view.top; y < view.bottom; y += 3)
      for (long x = view.left; x < view.right; x += 3)
        out.push_back(window()->GetPlatformPort()->pixels.rgb(int(x), int(y)));
    return out;
  }
  // Runs every waiting event through the dispatcher.
  void pump() {
    screen.runUntilIdle([](EventRecord& e) { qrEvent::HandleEvent(&e, true, false, nullptr, nullptr); });
  }

  SceneX* scene = nullptr;
  ObjectP* box = nullptr;
};

}  // namespace setuptest
