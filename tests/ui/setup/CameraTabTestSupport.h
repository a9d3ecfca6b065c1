// The Set-Up window made over a new scene holding the primitive "Box",
// with its camera tab worked by sending the messages its controls send and
// the prompts it opens answered as the user would.
#pragma once

#include <memory>
#include <string>

#include "app/cameras/TorvaCameraManager.h"
#include "app/undo/VeskUndo.h"
#include "render/driver/TorvaRenderer.h"
#include "scene/Camera.h"
#include "tests/support/AlertRecorder.h"
#include "tests/support/WhileWaiting.h"
#include "tests/ui/setup/SetupTestSupport.h"
#include "ui/panels/TorvaValueDialog.h"
#include "ui/setup/TorvaCameraTab.h"
#include "ui/toolkit/qrEditField.h"
#include "ui/toolkit/qrMenu.h"

namespace setuptest {

inline std::string menuItemText(qrMenu* menu, long index) {
  char text[qrMenu::kItemTextSize] = "";
  menu->GetItemTextByIndex(index, text);
  return text;
}

// A control's message to the tab, as the control sends it.
inline void sendToTab(TorvaCameraTab* tab, long sender, long code) {
  qrEvent event(tab, nullptr, Point{0, 0}, eEventCommand, eEventCommand);
  event.m_SenderID = sender;
  event.m_Message = code;
  tab->OnCommand(event);
}

// The plug-in's application object answering as the standalone
// application: its texts are the standalone's, and so is the camera tab.
class StandaloneLikeApp : public TorvaAppAE {
 public:
  eDeliverable Deliverable() const override { return eDeliverable::kStandalone; }
};

// The Set-Up window of the standalone application over a new scene.
class StandaloneCameraTabTest : public apptest::SceneLifeTestOf<StandaloneLikeApp> {
 protected:
  void SetUp() override {
    SceneLifeTestOf<StandaloneLikeApp>::SetUp();
    SetupStartUp();
    qrEvent::ResetDispatcherState();
    ASSERT_EQ(manager->NewScene(nullptr, false, false, false), 0);
    app.InitOptionsWindow();
  }
  void TearDown() override {
    app.DeleteOptionsWindow();
    SceneLifeTestOf<StandaloneLikeApp>::TearDown();
    qrEvent::ResetDispatcherState();
  }
  TorvaCameraTab* tab() const { return dynamic_cast<TorvaSetupWindow*>(app.optionsWindow)->CameraControls(); }
  TorvaRenderer* renderer() const { return manager->GetRenderer(); }
  void send(long sender, long code) { sendToTab(tab(), sender, code); }
  // The user's text in a size field, then the field's report.
  void typeSize(qrEditField* field, const char* text, long code) {
    field->SetText(text);
    send(field->GetCommandID(), code);
  }
  void size(double& w, double& h) const { renderer()->GetRenderSize(w, h); }

  platform::HeadlessScreen screen{1280, 800};
  halvoren_test::AlertRecorder alerts;
};

class CameraTabTest : public BoxSceneTest {
 protected:
  void SetUp() override {
    BoxSceneTest::SetUp();
    VeskUndoStacksize(scene, 20);
    app.InitOptionsWindow();
    window()->ShowWindow();
  }
  void TearDown() override {
    user.reset();
    app.SetQuiet(true);
    BoxSceneTest::TearDown();
  }

  TorvaCameraTab* tab() const { return window()->CameraControls(); }
  TorvaRenderer* renderer() const { return manager->GetRenderer(); }
  TorvaCameraManager* cameras() const { return app.GetCameraManager(); }
  Camera* camera() const { return cameras()->GetSceneCamera(); }

  void send(long sender, long code) { sendToTab(tab(), sender, code); }
  // The user types the text into the prompt that opens next and clicks
  // OK, or Cancel.
  void answerNextPrompt(const std::string& typed, bool ok = true) {
    app.SetQuiet(false);
    // The old look's end clears the idle handler: it goes first.
    user.reset();
    user = std::make_unique<halvoren_test::WhileWaiting>(screen, [this, typed, ok] {
      auto* prompt = dynamic_cast<TorvaValueDialog*>(qrWindow::GetFrontWindow());
      if (!prompt) return;
      if (!typed.empty()) screen.typeText(typed);
      halvoren_test::clickControl(screen, ok ? prompt->OKButton() : prompt->CancelButton());
    });
  }

  int undoSteps() const {
    int undo = 0, redo = 0;
    VeskUndoState(scene, &undo, &redo);
    return undo;
  }
  static std::string itemText(qrMenu* menu, long index) { return menuItemText(menu, index); }
  // A menu's items as "text=id".
  static std::string dump(qrMenu* menu) {
    std::string out;
    for (long i = 0; i < menu->ItemCount(); ++i)
      out += (i ? "|" : "") + itemText(menu, i) + "=" + std::to_string(menu->GetMenuInfoByIndex(i)->id);
    return out;
  }
  static std::string lensType(Camera* camera) {
    char lens[Camera::kLensTypeSize];
    camera->getLensType(lens);
    return lens;
  }

  halvoren_test::AlertRecorder alerts;
  std::unique_ptr<halvoren_test::WhileWaiting> user;
};

}  // namespace setuptest
