// The effect's editor opened from the stand-in host with the plug-in's
// entry point linked into the test: the plug-in shares the test's headless
// screen, menus and OpenGL contexts, and the test is the user who answers
// the Set-Up window with OK or Cancel while it waits. The host starts with
// a menu bar of its own (a preferences and a quit item) and an
// effect-controls panel to draw into.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/TorvaAppAE.h"
#include "effect/EffectMain.h"
#include "platform/gl/AGL.h"
#include "platform/quickdraw/PascalString.h"
#include "platform/resources/DeliverableResources.h"
#include "platform/toolbox/HeadlessScreen.h"
#include "platform/toolbox/Menus.h"
#include "platform/toolbox/WindowServer.h"
#include "platform/toolbox/Windows.h"
#include "tests/effect/EffectHostTestSupport.h"
#include "tests/support/ClickControl.h"
#include "tests/support/WhileWaiting.h"
#include "ui/setup/TorvaSetupWindow.h"
#include "ui/toolkit/qrButton.h"

namespace effecttest {

class EditorTest : public EffectHostTest {
 protected:
  static constexpr int16_t kHostMenu = 7;

  EditorTest() : EffectHostTest(std::make_unique<EffectHost>(&EffectEntry)) {}

  void SetUp() override {
    SetDeliverableResourceFolder(std::string(HALVOREN_FIXTURES) + "/../../resources");
    // A run nobody ends fails instead of waiting for ever.
    platform::WindowServer::get().setIdleLimit(5);
    Str255 text;
    CopyCStringToPascal("Host", text);
    hostMenu = NewMenu(kHostMenu, text);
    CopyCStringToPascal("Preferences...;Quit", text);
    AppendMenu(hostMenu, text);
    SetMenuItemCommandID(hostMenu, 1, MenuCommand(PF_FourCC("pref")));
    SetMenuItemCommandID(hostMenu, 2, MenuCommand(PF_FourCC("quit")));
    InsertMenu(hostMenu, 0);
    host.panel.make(300, 100);
    EffectHostTest::SetUp();
  }
  void TearDown() override {
    EffectHostTest::TearDown();
    DisposeMenu(hostMenu);
    platform::WindowServer::get().setIdleLimit(0);
    SetDeliverableResourceFolder("");
  }

  static TorvaAppAE* app() { return TorvaAppAE::GetApp(); }
  static TorvaSetupWindow* window() { return app() ? dynamic_cast<TorvaSetupWindow*>(app()->optionsWindow) : nullptr; }

  // Clicks the middle of a control of the shown Set-Up window.
  void click(qrWindow* control) { halvoren_test::clickControl(screen, control); }

  // Sends the command (through `send`) as the user who, once the editor
  // waits, does `edit` and then presses OK or Cancel. Answers the command's
  // answer; `waits` tells whether a modal run waited for the user.
  PF_Err answer(const std::function<PF_Err()>& send, bool ok, const std::function<void()>& edit = {}) {
    halvoren_test::WhileWaiting user(screen, [&] {
      if (edit) edit();
      if (TorvaSetupWindow* w = window()) click(ok ? w->OKButton() : w->CancelButton());
    });
    const PF_Err err = send();
    waits = user.waits();
    return err;
  }

  // The numbers of the menus in the bar, in order.
  static std::vector<int16_t> barMenus() {
    MenuBarHandle bar = GetMenuBar();
    std::vector<int16_t> ids = MenuBarMenuIDs(bar);
    DisposeMenuBar(bar);
    return ids;
  }
  static bool hostCommandsEnabled() {
    return IsMenuCommandEnabled(nullptr, MenuCommand(PF_FourCC("pref"))) &&
           IsMenuCommandEnabled(nullptr, MenuCommand(PF_FourCC("quit")));
  }

  platform::HeadlessScreen screen{1280, 800};
  MenuRef hostMenu = nullptr;
  int waits = 0;
};

// An OpenGL context of the test's own, destroyed at its end.
struct TestContext {
  TestContext() {
    const GLint attributes[] = {AGL_RGBA, AGL_OFFSCREEN, AGL_DEPTH_SIZE, 32, AGL_PIXEL_SIZE, 32, AGL_NONE};
    AGLPixelFormat format = aglChoosePixelFormat(nullptr, 0, attributes);
    if (!format) return;
    context = aglCreateContext(format, nullptr);
    aglDestroyPixelFormat(format);
  }
  ~TestContext() {
    if (aglGetCurrentContext() == context) aglSetCurrentContext(nullptr);
    if (context) aglDestroyContext(context);
  }
  AGLContext context = nullptr;
};

}  // namespace effecttest
