// The effect plug-in's editing run on the Set-Up window's stand-in: revert
// on Cancel, the holding scenes, the window's frame, the menus.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app/TorvaSetupServices.h"
#include "app/cameras/TorvaCameraManager.h"
#include "app/styles/TorvaSwatches.h"
#include "app/undo/VeskUndo.h"
#include "platform/quickdraw/PascalString.h"
#include "platform/toolbox/Events.h"
#include "platform/toolbox/HostKey.h"
#include "platform/toolbox/Menus.h"
#include "scene/Camera.h"
#include "scene/LightX.h"
#include "scene/SceneX.h"
#include "tests/support/WhileWaiting.h"
#include "tests/ui/setup/SetupTestSupport.h"
#include "ui/animation/TorvaAnimWindow.h"
#include "ui/panels/TorvaViewerWindow.h"
#include "ui/setup/TorvaStartupDialog.h"
#include "ui/toolkit/qrServiceHooks.h"

namespace {

using setuptest::EditingRunTest;

class EditingRun : public EditingRunTest {
 protected:
  // A scene of two boxes on a track, read back once.
  void twoBoxes() {
    ASSERT_EQ(manager->NewScene(nullptr, false, false, false), 0);
    new ObjectP(manager->GetScene(), "Box");
    new ObjectP(manager->GetScene(), "Ball");
    app.trackManager.CreateTracksForOrphanObjects();
    settle();
  }
  void select(const char* name) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%s", name);
    ASSERT_TRUE(app.objectManager.SelectObjectByName(buffer, false));
  }
  // Runs the editing run; while it waits, the user does `edit` and then
  // clicks OK or Cancel.
  int run(const std::function<void()>& edit, bool ok) {
    app.InitOptionsWindow();
    halvoren_test::WhileWaiting user(screen, [&] {
      edit();
      click(ok ? window()->OKButton() : window()->CancelButton());
    });
    return app.DoMainWindow();
  }
  std::string selection() { return selectionNames(*manager->GetScene()); }
  static std::string selectionNames(const SceneX& s) {
    std::string out;
    for (int i = 0; i < s.selectedCount(); ++i) out += (out.empty() ? "" : " ") + std::string(s.selected(i)->name());
    return out;
  }
};

TEST_F(EditingRun, CancelPutsTheSceneBackByteForByte) {
  twoBoxes();
  select("Box");
  const std::string before = stream();
  std::filesystem::remove(prefsPath());
  ASSERT_EQ(run(
                [&] {
                  select("Ball");
                  ASSERT_EQ(app.objectManager.DeleteSelection(false, false), 0);
                  ASSERT_EQ(manager->GetScene()->object("Ball"), nullptr);
                  select("Box");
                },
                false),
            0);
  EXPECT_TRUE(app.CouldRevert());
  ASSERT_NE(manager->GetScene()->object("Ball"), nullptr);
  EXPECT_EQ(firstDifference(stream(), before), "");
  EXPECT_EQ(stream(), before);
  // The preferences were written.
  EXPECT_TRUE(exists(prefsPath()));
  // The selection of the scene put back (the one before the run) was saved
  // for the next run; the saved objects are the scene's own.
  EXPECT_EQ(selection(), "Box");
  ASSERT_EQ(app.objectManager.savedSelection().count, 1);
  EXPECT_EQ(app.objectManager.savedSelection().data[0], manager->GetScene()->object("Box"));
  app.objectManager.RestoreSelection();
  EXPECT_EQ(selection(), "Box");
}

TEST_F(EditingRun, OKKeepsTheChangeAndFillsTheSetUpHoldingScene) {
  twoBoxes();
  ASSERT_EQ(app.GetSetupScene()->cameraCount(), 0);
  ASSERT_EQ(run(
                [&] {
                  select("Ball");
                  app.objectManager.DeleteSelection(false, false);
                  select("Box");
                },
                true),
            0);
  EXPECT_EQ(manager->GetScene()->object("Ball"), nullptr);
  // The selection was kept for the next run and cleared.
  EXPECT_EQ(selection(), "");
  app.objectManager.RestoreSelection();
  EXPECT_EQ(selection(), "Box");
  EXPECT_NE(manager->GetScene()->object("Box"), nullptr);
  Camera* viewed = app.GetCameraManager()->GetSceneCamera();
  ASSERT_NE(viewed, nullptr);
  EXPECT_NE(app.GetSetupScene()->camera(viewed->name()), nullptr);
  EXPECT_GT(app.GetSetupScene()->lightCount(), 0);
  // Before every run the pre-run holding scene took the camera.
  EXPECT_NE(app.GetPreRunScene()->camera(viewed->name()), nullptr);
}

TEST_F(EditingRun, TheCompositionsCameraIsNotCopiedBeforeTheRun) {
  twoBoxes();
  app.useCompCamera = true;
  app.useCompLights = true;
  ASSERT_EQ(run([] {}, false), 0);
  EXPECT_EQ(app.GetPreRunScene()->cameraCount(), 0);
  EXPECT_EQ(app.GetPreRunScene()->lightCount(), 0);
}

// A window that cannot keep a copy of the scene: the user is told before
// editing, and Cancel keeps the edits rather than losing the scene.
class NoRevertWindow : public TorvaSetupWindow {
 public:
  using TorvaSetupWindow::TorvaSetupWindow;
  bool SaveRevertScene(bool) override { return false; }
};

TEST_F(EditingRun, WithoutARevertCopyCancelKeepsTheSceneAndTheUserIsTold) {
  twoBoxes();
  DiagnosticsCapture told;
  struct Services : TorvaSetupServices {
    TorvaStartupDialogWindow* NewStartupDialog(int, int, const char*, eDeliverable) override { return nullptr; }
    TorvaOptionsWindow* NewOptionsWindow(const TorvaOptionsWindow::Frame& f, const char* title) override {
      return new NoRevertWindow(f, title);
    }
  } services;
  SetTorvaSetupServices(&services);
  const int result = run(
      [&] {
        select("Ball");
        app.objectManager.DeleteSelection(false, false);
      },
      false);
  SetupStartUp();
  EXPECT_EQ(result, 0);
  EXPECT_FALSE(app.CouldRevert());
  EXPECT_TRUE(told.contains("Cancel will keep the changes"));
  ASSERT_NE(manager->GetScene(), nullptr);
  EXPECT_EQ(manager->GetScene()->object("Ball"), nullptr);
  EXPECT_NE(manager->GetScene()->object("Box"), nullptr);
}

TEST_F(EditingRun, ARunWithoutAWindowMakesOneAndDeletesIt) {
  twoBoxes();
  ASSERT_EQ(app.optionsWindow, nullptr);
  halvoren_test::WhileWaiting user(screen, [&] {
    ASSERT_NE(window(), nullptr);
    click(window()->OKButton());
  });
  EXPECT_EQ(app.DoMainWindow(), 0);
  EXPECT_EQ(app.optionsWindow, nullptr);
  EXPECT_EQ(app.currentViewer, nullptr);
}

// The first-action dialog's primitive, then the first run, in the order the
// application takes them: nothing was kept from an earlier run, and the
// preview shows the primitive lit by the new scene's lights.
TEST_F(EditingRun, TheFirstRunAfterTheStartupDialogShowsItsPrimitiveLit) {
  TorvaStartupDialog::QueueChoice(TorvaStartupDialog::kPrimitive);
  ASSERT_EQ(app.StartupDialog(nullptr), 0);
  ASSERT_EQ(app.GetSetupScene()->lightCount(), 0);
  uint32_t centre = 0;
  int litLights = 0;
  halvoren_test::WhileWaiting user(screen, [&] {
    qrRect view;
    window()->ViewerWindow()->GetWindowRectGlobal(&view);
    centre = window()->GetPlatformPort()->pixels.rgb(int(view.left + view.right) / 2, int(view.top + view.bottom) / 2);
    SceneX* scene = manager->GetScene();
    for (int i = 0; i < scene->lightCount(); ++i)
      if (auto* light = dynamic_cast<LightX*>(scene->light(i)); light && light->isEnabled()) ++litLights;
    click(window()->OKButton());
  });
  ASSERT_EQ(app.DoMainWindow(), 0);
  EXPECT_GT(litLights, 0);
  // The sphere in the middle of the preview: neither black nor the
  // background, shaded grey.
  const uint32_t red = centre >> 16 & 0xff, green = centre >> 8 & 0xff, blue = centre & 0xff;
  EXPECT_GT(red + green + blue, 3u * 0x30) << std::hex << centre;
}

TEST_F(EditingRun, TheSetUpWindowOpensOnItsRememberedFrameUnlessControlIsHeld) {
  using Frame = TorvaOptionsWindow::Frame;
  const Frame fallback{TorvaAppAE::kDefaultLeft, TorvaAppAE::kDefaultTop, TorvaAppAE::kDefaultWidth,
                       TorvaAppAE::kDefaultHeight};
  struct Case {
    Frame remembered;
    bool control;
    Frame expected;
  };
  const Frame kept{100, 120, 800, 500};
  const Case cases[] = {
      {kept, false, kept},
      {kept, true, fallback},
      {{100, 120, 0, 500}, false, fallback},
      {{100, 120, 800, 0}, false, fallback},
  };
  for (const Case& c : cases) {
    manager->SetOptionsWindowInfo(static_cast<int>(c.remembered.left), static_cast<int>(c.remembered.top),
                                  static_cast<int>(c.remembered.width), static_cast<int>(c.remembered.height));
    // The Mac's Control key is the host's Super key.
    platform::WindowServer::get().input().setKey(platform::HostKey::LeftSuper, c.control);
    app.InitOptionsWindow();
    platform::WindowServer::get().input().setKey(platform::HostKey::LeftSuper, false);
    ASSERT_NE(app.optionsWindow, nullptr);
    EXPECT_EQ(app.optionsWindow->GetFrame(), c.expected) << c.control << " " << c.remembered.width;
    app.DeleteOptionsWindow();
    EXPECT_EQ(app.optionsWindow, nullptr);
  }
}

std::string itemText(short menu, short item) {
  Str255 text;
  GetMenuItemText(GetMenuHandle(menu), item, text);
  char out[256];
  CopyPascalStringToC(text, out);
  return out;
}

TEST_F(EditingRun, TheMenusFollowTheUndoRingAndTheSelection) {
  twoBoxes();
  app.InitOptionsWindow();
  struct Case {
    bool selected;
    int undo;  // 0 none, 1 a step to undo, 2 a step to redo
    const char* edit1;
    const char* edit2;
  };
  const Case cases[] = {
      {false, 0, "Can't Undo", "Can't Redo"},
      {true, 1, "Undo", "Can't Redo"},
      {false, 2, "Can't Undo", "Redo"},
      {true, 0, "Can't Undo", "Can't Redo"},
  };
  for (const Case& c : cases) {
    SceneX* scene = manager->GetScene();
    VeskUndoClear(scene);
    if (c.undo > 0) VeskUndoAddModify(scene->object("Box"), false);
    if (c.undo == 2) VeskUndo(scene);
    app.objectManager.ClearSelection();
    if (c.selected) select("Box");
    AdjustMenusForContext();
    EXPECT_EQ(itemText(TorvaAppAE::kEditMenu, 1), c.edit1);
    EXPECT_EQ(itemText(TorvaAppAE::kEditMenu, 2), c.edit2);
    MenuRef edit = GetMenuHandle(TorvaAppAE::kEditMenu);
    EXPECT_EQ(IsMenuItemEnabled(edit, 1), c.undo == 1);
    EXPECT_EQ(IsMenuItemEnabled(edit, 2), c.undo == 2);
    EXPECT_EQ(IsMenuItemEnabled(edit, 4), c.selected);
    EXPECT_EQ(IsMenuItemEnabled(edit, 8), c.selected);
    EXPECT_EQ(IsMenuItemEnabled(GetMenuHandle(TorvaAppAE::kObjectMenu), 1), c.selected);
  }
  app.DeleteOptionsWindow();
  EXPECT_EQ(GetMenuHandle(TorvaAppAE::kEditMenu), nullptr);
}

int gStops = 0;

TEST_F(EditingRun, EveryMenuItemReachesItsCommand) {
  twoBoxes();
  app.InitOptionsWindow();
  app.stopPlaying = [] { ++gStops; };
  struct Case {
    short menu;
    int item;
    const char* call;  // what the window was asked
  };
  const Case cases[] = {
      {TorvaAppAE::kFileMenu, 6, "object tab 11001 0"},
      {TorvaAppAE::kEditMenu, 1, "undo"},
      {TorvaAppAE::kEditMenu, 2, "redo"},
      {TorvaAppAE::kEditMenu, 4, "object tab 11008 0"},
      {TorvaAppAE::kEditMenu, 5, "object tab 11003 0"},
      {TorvaAppAE::kEditMenu, 6, "object tab 11002 0"},
      {TorvaAppAE::kEditMenu, 8, "object tab 11006 0"},
      {TorvaAppAE::kEditMenu, 9, "object tab 11017 1002"},
      {TorvaAppAE::kEditMenu, 10, "object tab 11017 1001"},
      {TorvaAppAE::kObjectMenu, 1, "object tab 11005 0"},
      {TorvaAppAE::kObjectMenu, 3, "object tab 11009 11012"},
      {TorvaAppAE::kObjectMenu, 4, "object tab 11009 11010"},
      {TorvaAppAE::kObjectMenu, 5, "object tab 11009 11011"},
      {TorvaAppAE::kWindowMenu, 1, "bring to front 1"},
      {TorvaAppAE::kWindowMenu, 2, "bring to front 2"},
  };
  for (const Case& c : cases) {
    window()->ClearCalls();
    gStops = 0;
    // As the menu bar hands a choice to the window in front.
    window()->OnMenuSelect(static_cast<long>(static_cast<uint16_t>(c.menu)) << 16 | c.item);
    // The object tab that carries a command out asks more of the window
    // afterwards; the command comes first.
    ASSERT_FALSE(window()->Calls().empty()) << c.menu << "/" << c.item;
    EXPECT_EQ(window()->Calls().front(), c.call) << c.menu << "/" << c.item;
    EXPECT_GE(gStops, 1) << c.menu << "/" << c.item;
  }
  // The window menu checks the window brought to the front.
  int16_t mark = 0;
  GetItemMark(GetMenuHandle(TorvaAppAE::kWindowMenu), 2, &mark);
  EXPECT_NE(mark, 0);
  GetItemMark(GetMenuHandle(TorvaAppAE::kWindowMenu), 1, &mark);
  EXPECT_EQ(mark, 0);

  // A new scene from the File menu writes the preferences first.
  std::filesystem::remove(prefsPath());
  app.DoMenuCommand(TorvaAppAE::kFileMenu, 1);
  EXPECT_TRUE(exists(prefsPath()));
  ASSERT_NE(manager->GetScene(), nullptr);
  EXPECT_EQ(manager->GetScene()->object("Box"), nullptr);
  app.stopPlaying = nullptr;
}

TEST_F(EditingRun, TheWindowMenuShowsTheRunsAnimationWindow) {
  twoBoxes();
  manager->SetAnimWindowInfo(0, 0, 0, 0);
  app.InitOptionsWindow();
  // Made with the Set-Up window, below it.
  TorvaAnimWindow* anim = window()->AnimWindow();
  ASSERT_NE(anim, nullptr);
  EXPECT_TRUE(anim->IsHidden());
  EXPECT_STREQ(anim->GetWindowName(), "Kinemastral Animation Window");
  EXPECT_EQ(anim->GetParentWindow(), nullptr);
  long w = 0, h = 0, x = 0, y = 0;
  anim->GetWindowSize(&w, &h);
  anim->GetWindowPos(&x, &y);
  const TorvaOptionsWindow::Frame setup = window()->GetFrame();
  EXPECT_EQ(w, 950);
  EXPECT_EQ(h, 232);
  EXPECT_EQ(x, setup.left);
  EXPECT_EQ(y, setup.top + setup.height + 5);
  // A remembered placement puts it back there.
  app.DeleteOptionsWindow();
  manager->SetAnimWindowInfo(40, 620, 1000, 300);
  app.InitOptionsWindow();
  anim = window()->AnimWindow();
  ASSERT_NE(anim, nullptr);
  anim->GetWindowSize(&w, &h);
  anim->GetWindowPos(&x, &y);
  EXPECT_EQ(std::vector<long>({x, y, w, h}), std::vector<long>({40, 620, 1000, 300}));
  // The run shows both, the Set-Up window in front and active; the Window
  // menu brings the animation window forward.
  window()->ShowForRun();
  EXPECT_EQ(window()->AnimWindow(), anim);
  EXPECT_FALSE(anim->IsHidden());
  EXPECT_TRUE(IsWindowVisible(anim->GetPlatformWindow()));
  EXPECT_EQ(FrontWindow(), window()->GetPlatformWindow());
  EXPECT_TRUE(IsWindowActive(window()->GetPlatformWindow()));
  window()->OnMenuSelect(static_cast<long>(TorvaAppAE::kWindowMenu) << 16 | 2);
  EXPECT_FALSE(anim->IsHidden());
  EXPECT_EQ(FrontWindow(), anim->GetPlatformWindow());
  window()->HideAfterRun();
  EXPECT_TRUE(anim->IsHidden());
  app.DeleteOptionsWindow();
}

TEST_F(EditingRun, GetAppFollowsTheObjectMadeLast) {
  EXPECT_EQ(TorvaAppAE::GetApp(), &app);
  {
    TorvaAppAE second;
    EXPECT_EQ(TorvaAppAE::GetApp(), &second);
    EXPECT_EQ(GetApp(), &second);
    TorvaAppAE::SetApp(&app);
    EXPECT_EQ(TorvaAppAE::GetApp(), &app);
    EXPECT_EQ(GetApp(), &app);
  }
  EXPECT_EQ(TorvaAppAE::GetApp(), &app);
}

}  // namespace

namespace {

bool called(const TorvaSetupWindow& w, const std::string& call) {
  for (const std::string& c : w.Calls())
    if (c == call) return true;
  return false;
}

// The viewer's mode, tool and axis mode and the right tab that a run ends
// with are those the next run starts with; in light mode the right tab is
// left as the window chose it.
TEST_F(EditingRun, TheNextRunOpensTheWayTheLastEnded) {
  struct Case {
    int mode, tool;
    bool axis;
    int tab;
  };
  const Case cases[] = {{0, 3, true, 4}, {2, 6, false, 1}, {1, 0, false, 2}};
  twoBoxes();
  for (const Case& c : cases) {
    ASSERT_EQ(run(
                  [&] {
                    window()->SetViewerMode(c.mode);
                    window()->SetViewerTool(c.tool);
                    window()->SetObjectAxisMode(c.axis);
                    window()->SetRightTab(c.tab, false);
                  },
                  true),
              0);
    const TorvaApp::OptionsWindowState& state = app.GetOptionsWindowState();
    EXPECT_EQ(state.mode, c.mode);
    EXPECT_EQ(state.tool, c.tool);
    EXPECT_EQ(state.objectAxisMode, c.axis);
    EXPECT_EQ(state.rightTab, c.tab);
    // The material the run edited is the one the next run edits.
    ASSERT_NE(window()->GetEditMaterial(), nullptr);
    const std::string edited = window()->GetEditMaterial()->GetName();
    EXPECT_TRUE(state.editMaterial);
    EXPECT_EQ(state.editMaterialName, edited);

    // A fresh window takes the state when the next run starts.
    app.DeleteOptionsWindow();
    app.InitOptionsWindow();
    window()->SetRightTab(0, false);
    window()->ClearCalls();
    app.SetUpOptionsWindowState();
    app.ApplyOptionsWindowState();
    EXPECT_EQ(window()->GetViewerMode(), c.mode);
    EXPECT_EQ(window()->GetViewerTool(), c.tool);
    EXPECT_EQ(window()->GetObjectAxisMode(), c.axis);
    // Light mode shows the light group's tab the window showed last.
    EXPECT_EQ(window()->GetRightTab(), c.mode == 2 ? TorvaSetupWindow::kLightingTab : c.tab);
    EXPECT_EQ(called(*window(), "right tab " + std::to_string(c.tab) + " redraw"), c.mode != 2);
    EXPECT_TRUE(called(*window(), "selection check boxes"));
    EXPECT_TRUE(called(*window(), "extruded object tab selection changed"));
    ASSERT_NE(window()->GetEditMaterial(), nullptr);
    EXPECT_EQ(window()->GetEditMaterial()->GetName(), edited);
    app.DeleteOptionsWindow();
  }
}

TEST_F(EditingRun, RememberingWithoutAViewerOrWindowKeepsTheState) {
  const TorvaApp::OptionsWindowState before = app.GetOptionsWindowState();
  app.RememberOptionsWindowState();
  app.ApplyOptionsWindowState();
  EXPECT_EQ(app.GetOptionsWindowState().mode, before.mode);
  EXPECT_EQ(app.GetOptionsWindowState().tool, before.tool);
  EXPECT_EQ(app.GetOptionsWindowState().rightTab, before.rightTab);
}

}  // namespace
