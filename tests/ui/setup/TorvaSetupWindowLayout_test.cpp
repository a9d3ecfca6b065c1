// The Set-Up window's frame on the headless screen: where its panes,
// viewer, tabs and buttons sit for any size, the resize grip, the switching
// of the left and right tabs, and the close box.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "platform/toolbox/WindowFrame.h"
#include "scene/Camera.h"
#include "scene/ObjectP.h"
#include "scene/SceneX.h"
#include "tests/support/WhileWaiting.h"
#include "tests/ui/setup/SetupTestSupport.h"
#include "ui/panels/TorvaTabBase.h"
#include "ui/panels/TorvaToolbar.h"
#include "ui/panels/TorvaViewerWindow.h"
#include "ui/setup/TorvaPane.h"
#include "ui/controls/TorvaParentPictureButton.h"
#include "ui/setup/TorvaSceneViewer.h"
#include "ui/toolkit/qrCheckbox.h"
#include "ui/toolkit/qrEvent.h"
#include "ui/toolkit/qrFill.h"
#include "ui/toolkit/qrMenu.h"
#include "ui/toolkit/qrTabs.h"

namespace {

// A rectangle as left, top, width and height, in the window's coordinates.
struct Box {
  // Kept as width and height, not right and bottom, so that a failed comparison shows at once
  // whether a part has moved or changed its size.
  long left, top, width, height;
  bool operator==(const Box&) const = default;
};
void PrintTo(const Box& b, std::ostream* os) {
  *os << "(" << b.left << ", " << b.top << ", " << b.width << " x " << b.height << ")";
}
// Despite the name of the call, the rectangle is relative to the Set-Up window; the grip test adds
// the corner of the window's content to reach screen positions.
Box boxOf(qrWindow* w) {
  qrRect r;
  w->GetWindowRectGlobal(&r);
  return {r.left, r.top, r.Width(), r.Height()};
}

class SetupLayoutTest : public setuptest::BoxSceneTest {
 protected:
  void SetUp() override {
    BoxSceneTest::SetUp();
    app.trackManager.CreateTracksForOrphanObjects();
    app.InitOptionsWindow();
    // A fatal failure in SetUp keeps the test body from running, so the tests may use window()
    // without checking it for null.
    ASSERT_NE(window(), nullptr);
  }
  void show() {
    // Only tests that click or look at what is hidden need this; the layout can be checked on a
    // window that was never shown.
    window()->ShowForRun();
    pump();
  }
  long width() {
    long w = 0, h = 0;
    window()->GetWindowSize(&w, &h);
    return w;
  }
  long height() {
    long w = 0, h = 0;
    window()->GetWindowSize(&w, &h);
    return h;
  }
  // Where the window's parts sit for a window of w x h.
  void expectLaidOutFor(long w, long h) {
    SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
    TorvaSetupWindow* s = window();
    // The right pane takes 316 and the divider 6, which makes 322. At 950 x 557 the left area is
    // 628 wide, x0 is (628 - 304) / 2 = 162, which centres the 304 wide tabs, and the bottom pane
    // starts at 347.
    const long left = w - 322, x0 = (left - 304) / 2, bottom = h - 210;
    struct Case {
      const char* what;
      qrWindow* part;
      Box expected;
    };
    // All positions are worked out from w, h and the three values above, so a new part needs only
    // one more row. The camera tab and the palette share one place because they are shown in turn.
    // "Offline Camera" ends level with the preview's right edge: at 950 it starts at 9 + 616 - 90
    // = 535 and ends at 625.
    const Case cases[] = {
        {"preview pane", s->PreviewPane(), {0, 0, left, h - 210}},
        {"preview", s->ViewerWindow(), {9, 24, w - 334, h - 236}},
        {"bottom pane", s->BottomPane(), {0, bottom, left, 210}},
        {"toolbar", s->Toolbar(), {x0, bottom + 2, 303, 34}},
        {"camera tab", s->CameraTab(), {x0, bottom + 36, 304, 137}},
        {"material palette", s->MaterialPalette(), {x0, bottom + 36, 304, 137}},
        {"right pane", s->RightPane(), {w - 316, 0, 316, h}},
        {"object styles tab", s->RightTab(TorvaSetupWindow::kObjectStylesTab), {w - 316, 21, 316, 414}},
        {"grip", s->ResizeGrip(), {w - 16, h - 16, 16, 16}},
        {"undo", s->UndoButton(), {x0, bottom + 177, 50, 23}},
        {"redo", s->RedoButton(), {x0 + 58, bottom + 177, 50, 23}},
        {"help", s->HelpButton(), {x0 + 119, bottom + 177, 22, 23}},
        {"cancel", s->CancelButton(), {x0 + 152, bottom + 177, 70, 23}},
        {"OK", s->OKButton(), {x0 + 233, bottom + 177, 70, 23}},
        {"Scene Preview", s->ScenePreviewBox(), {8, 3, 95, 17}},
        {"Offline Camera", s->OfflineCameraBox(), {9 + w - 334 - 90, 3, 90, 17}},
        {"swatch menu", s->SwatchMenu(TorvaSetupWindow::kMaterialMenu), {w - 316 + 200, 2, 110, 17}},
        {"outer frame", s->FrameFill(0), {8, 23, w - 332, h - 234}},
        {"inner frame", s->FrameFill(1), {9, 24, w - 332, h - 234}},
    };
    for (const Case& c : cases) EXPECT_EQ(boxOf(c.part), c.expected) << c.what;
    // The divider fills the gap between the left area and the right pane.
    long x = left;
    // Each of the five strips must start where the one before it ended, so neither a gap nor an
    // overlap passes. Together they fill the 6 pixels between left and the right pane.
    for (int i = 0; i < 5; ++i) {
      const Box b = boxOf(s->DividerFill(i));
      EXPECT_EQ(b.left, x) << i;
      EXPECT_EQ(b.height, h) << i;
      x += b.width;
    }
    EXPECT_EQ(x, w - 316);
    // The controller measures the preview's pixels.
    EXPECT_EQ(s->SceneViewer()->GetView(), MViewport::ofSize(int(w - 334), int(h - 236)));
  }
};

TEST_F(SetupLayoutTest, TheDefaultWindowIsLaidOutAroundAPreviewOf616By321) {
  ASSERT_EQ(width(), 950);
  ASSERT_EQ(height(), 557);
  expectLaidOutFor(950, 557);
  // The same box as in the general check, written out in numbers, so a mistake in the formulas
  // can't hide itself.
  EXPECT_EQ(boxOf(window()->ViewerWindow()), (Box{9, 24, 616, 321}));
  EXPECT_EQ(boxOf(window()->Toolbar()).left, 162);
}

TEST_F(SetupLayoutTest, SetupInterfaceLaysTheWindowOutForASizeOrItsCurrentOne) {
  // The size passed in is used even though the window has not been resized to it.
  window()->SetupInterface(1200, 700);
  expectLaidOutFor(1200, 700);
  // The window itself grew elsewhere: 0 lays it out for the size it has.
  window()->ResizeWindow(1000, 620);
  window()->SetupInterface(0, 0);
  expectLaidOutFor(1000, 620);
  // A width that is not positive makes the window's own size count for both directions: the 300
  // given for the height is ignored and the layout is for 800 x 600.
  window()->ResizeWindow(800, 600);
  window()->SetupInterface(-1, 300);
  expectLaidOutFor(800, 600);
}

TEST_F(SetupLayoutTest, TheEditorsCameraTakesThePreviewsProportionsAtEveryLayout) {
  Camera* camera = dynamic_cast<Camera*>(manager->GetScene()->camera(0));
  ASSERT_NE(camera, nullptr);
  // The render camera is looked up by position, so its name is checked to be sure the right one is
  // tested.
  ASSERT_STREQ(camera->name(), "dflt_cam");
  // The preview draws the render frame (4:3 here) inside its own wider
  // area: the frustum must have the area's proportions, or the scene is
  // drawn stretched sideways.
  const double renderAspect = 640.0 / 480.0;
  // The last size leaves a preview of 426 x 464, taller than it is wide, so both directions of
  // correction are covered.
  for (const auto& [w, h] : {std::pair{950L, 557L}, std::pair{1200L, 700L}, std::pair{760L, 700L}}) {
    SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
    // Undoes what the layout before this one set, so each call of SetupInterface must set the
    // proportions again.
    camera->setAspectRatio(renderAspect);  // as a project file leaves it
    window()->SetupInterface(int(w), int(h));
    const double area = double(w - 334) / double(h - 236);
    EXPECT_DOUBLE_EQ(camera->getAspectRatio(), area);
    double left = 0, right = 0, top = 0, bottom = 0;
    // The render's proportions are passed in, yet the frustum that comes back must follow the
    // camera's own. This checks what is drawn and not just the stored value.
    camera->projectionMatrix1(1.0, 0.0, 0.0, renderAspect, &left, &right, &top, &bottom);
    EXPECT_NEAR((right - left) / (top - bottom), area, 1e-9);
  }
}

TEST_F(SetupLayoutTest, TheGripResizesTheWindowNoSmallerThan750By557) {
  show();
  struct Case {
    int dx, dy;
    long width, height;
  };
  // The cases build on one another. 950 x 557 grows by 100 and 60 to 1050 x 617; taking off 600
  // and 500 would give 450 x 117, so the minimum of 750 x 557 holds; 40 more gives 790 x 557.
  for (const Case& c : {Case{100, 60, 1050, 617}, Case{-600, -500, 750, 557}, Case{40, 0, 790, 557}}) {
    SCOPED_TRACE(std::to_string(c.dx) + ", " + std::to_string(c.dy));
    qrRect g;
    window()->ResizeGrip()->GetWindowRectGlobal(&g);
    WindowRef w = window()->GetPlatformWindow();
    // The grip is 16 x 16, so 8 in from its corner is its middle. The grip moves with each resize,
    // so the point is worked out again for every case.
    const int x = int(w->content.left + g.left + 8), y = int(w->content.top + g.top + 8);
    // Keeps this press apart in time from the one of the case before.
    screen.wait(120);
    screen.mouseDown(x, y);
    // A stop half way makes the window resize during the drag as well, so the final size must not
    // depend on the number of moves.
    screen.mouseMove(x + c.dx / 2, y + c.dy / 2);
    screen.mouseMove(x + c.dx, y + c.dy);
    screen.mouseUp(x + c.dx, y + c.dy);
    pump();
    EXPECT_EQ(width(), c.width);
    EXPECT_EQ(height(), c.height);
    // The platform's window and the toolkit's record of its size are kept separately and must
    // agree after the drag.
    EXPECT_EQ(w->width(), c.width);
    EXPECT_EQ(w->height(), c.height);
    EXPECT_FALSE(window()->IsResizing());
    expectLaidOutFor(c.width, c.height);
  }
}

TEST_F(SetupLayoutTest, TheWindowFirstShowsTheObjectStylesTabAndItsMenu) {
  TorvaSetupWindow* s = window();
  // The tab, its menu and the strip are already chosen before the window is shown; showing it must
  // then make just these visible.
  EXPECT_EQ(s->GetRightTab(), TorvaSetupWindow::kObjectStylesTab);
  EXPECT_EQ(s->CurrentRightTab(), s->RightTab(TorvaSetupWindow::kObjectStylesTab));
  EXPECT_EQ(s->CurrentSwatchMenu(), s->SwatchMenu(TorvaSetupWindow::kObjectStyleMenu));
  // The strip counts its own tabs, so object styles is 2 here whatever its constant among the
  // right tabs is.
  EXPECT_EQ(s->ObjectStrip()->GetCurrentTab(), 2);
  show();
  for (int i = 0; i < TorvaSetupWindow::kRightTabCount; ++i)
    EXPECT_EQ(s->RightTab(i)->IsHidden(), i != TorvaSetupWindow::kObjectStylesTab) << i;
  for (int i = 0; i < TorvaSetupWindow::kSwatchMenuCount; ++i)
    EXPECT_EQ(s->SwatchMenu(i)->IsHidden(), i != TorvaSetupWindow::kObjectStyleMenu) << i;
  EXPECT_TRUE(s->LightStrip()->IsHidden());
  EXPECT_FALSE(s->ObjectStrip()->IsHidden());
  EXPECT_EQ(s->CurrentLeftTab(), s->CameraTab());
  EXPECT_FALSE(s->CameraTab()->IsHidden());
  for (TorvaTabBase* tab : {s->ObjectTab(), s->LightTab(), s->MaterialPalette()}) EXPECT_TRUE(tab->IsHidden());
  EXPECT_TRUE(s->ScenePreviewBox()->IsCheckOn());
  EXPECT_FALSE(s->MaterialSetUpBox()->IsCheckOn());
  EXPECT_FALSE(s->PaletteBox()->IsCheckOn());
  EXPECT_FALSE(s->OfflineCameraBox()->IsCheckOn());
}

TEST_F(SetupLayoutTest, EachRightTabShowsWithItsOwnSwatchMenuOrNone) {
  show();
  TorvaSetupWindow* s = window();
  struct Case {
    int tab;
    // The primitive object tab is the one in this list that has no swatch menu, so with it the
    // menu area stays empty.
    int menu;  // -1: none
  };
  const Case cases[] = {{TorvaSetupWindow::kMaterialsTab, TorvaSetupWindow::kMaterialMenu},
                        {TorvaSetupWindow::kLightingTab, TorvaSetupWindow::kLightMenu},
                        {TorvaSetupWindow::kLightingStylesTab, TorvaSetupWindow::kLightingStyleMenu},
                        {TorvaSetupWindow::kObjectStylesTab, TorvaSetupWindow::kObjectStyleMenu},
                        {TorvaSetupWindow::kPrimitiveObjectTab, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tab);
    // The window opens on object styles, so that case is placed after others; it then has to bring
    // the tab back and not merely leave it.
    s->SetRightTab(c.tab, false);
    EXPECT_EQ(s->GetRightTab(), c.tab);
    // Goes through every tab, since leaving the previous one visible would be as wrong as not
    // showing the new one.
    for (int i = 0; i < TorvaSetupWindow::kRightTabCount; ++i) EXPECT_EQ(s->RightTab(i)->IsHidden(), i != c.tab) << i;
    for (int i = 0; i < TorvaSetupWindow::kSwatchMenuCount; ++i)
      EXPECT_EQ(s->SwatchMenu(i)->IsHidden(), i != c.menu) << i;
    EXPECT_EQ(s->CurrentSwatchMenu(), c.menu < 0 ? nullptr : s->SwatchMenu(c.menu));
  }
  // Beyond the last tab nothing changes.
  s->SetRightTab(6, true);
  // Even a forced request is ignored for an index out of range, and the last valid tab stays both
  // current and visible.
  EXPECT_EQ(s->GetRightTab(), TorvaSetupWindow::kPrimitiveObjectTab);
  EXPECT_FALSE(s->RightTab(TorvaSetupWindow::kPrimitiveObjectTab)->IsHidden());
}

TEST_F(SetupLayoutTest, AnObjectTabAskedForFromAnotherTabIsTheOneThePrimarySelectionNeeds) {
  show();
  TorvaSetupWindow* s = window();
  scene->select(box);
  // The choice by selection is made only when coming from a tab that is not an object tab, so the
  // test first goes to materials.
  s->SetRightTab(TorvaSetupWindow::kMaterialsTab, false);
  // The box is a primitive: the primitive object tab shows, and no menu.
  s->SetRightTab(TorvaSetupWindow::kExtrudedObjectTab, false);
  EXPECT_EQ(s->GetRightTab(), TorvaSetupWindow::kPrimitiveObjectTab);
  EXPECT_FALSE(s->RightTab(TorvaSetupWindow::kPrimitiveObjectTab)->IsHidden());
  EXPECT_TRUE(s->RightTab(TorvaSetupWindow::kMaterialsTab)->IsHidden());
  // The menu belongs to the tab that was left, so it has to go although no other menu takes its
  // place.
  EXPECT_TRUE(s->SwatchMenu(TorvaSetupWindow::kMaterialMenu)->IsHidden());
  EXPECT_EQ(s->CurrentSwatchMenu(), nullptr);
  // From an object tab the tab asked for is the one shown.
  s->SetRightTab(TorvaSetupWindow::kExtrudedObjectTab, false);
  // The box is still selected, so this is the tab that was asked for winning over the one the
  // selection would call for.
  EXPECT_EQ(s->GetRightTab(), TorvaSetupWindow::kExtrudedObjectTab);
  EXPECT_FALSE(s->RightTab(TorvaSetupWindow::kExtrudedObjectTab)->IsHidden());
}

TEST_F(SetupLayoutTest, ARightTabAskedForAgainShowsAgainOnlyWhenForced) {
  show();
  TorvaSetupWindow* s = window();
  TorvaTabBase* materials = s->RightTab(TorvaSetupWindow::kMaterialsTab);
  qrMenu* menu = s->SwatchMenu(TorvaSetupWindow::kMaterialMenu);
  s->SetRightTab(TorvaSetupWindow::kMaterialsTab, false);
  ASSERT_FALSE(materials->IsHidden());
  // Hidden behind the window's back: a second call shows nothing...
  materials->HideWindow();
  // Tab and menu are hidden directly, so the window still takes materials for the current tab.
  menu->HideWindow();
  s->SetRightTab(TorvaSetupWindow::kMaterialsTab, false);
  // The unforced call finds the tab already current and does nothing, so both stay hidden.
  EXPECT_TRUE(materials->IsHidden());
  EXPECT_TRUE(menu->IsHidden());
  // ...a forced one shows the tab and its menu again.
  s->SetRightTab(TorvaSetupWindow::kMaterialsTab, true);
  EXPECT_FALSE(materials->IsHidden());
  EXPECT_FALSE(menu->IsHidden());
}

TEST_F(SetupLayoutTest, EachGroupOfRightTabsComesBackToTheTabItShowedLast) {
  show();
  TorvaSetupWindow* s = window();
  // This is the tab the object group has to remember while the light group is showing.
  s->SetRightTab(TorvaSetupWindow::kMaterialsTab, false);
  // The second argument lets the call swap the right tabs; the first forces the left tab past the
  // palette and is not needed here.
  s->ActivateLightControls(false, true);
  // The light group has not been visited yet, so it opens on its lighting tab.
  EXPECT_EQ(s->GetRightTab(), TorvaSetupWindow::kLightingTab);
  EXPECT_FALSE(s->LightStrip()->IsHidden());
  EXPECT_TRUE(s->ObjectStrip()->IsHidden());
  EXPECT_EQ(s->CurrentLeftTab(), s->LightTab());
  // Changes what the light group remembers, so the later return can't pass by falling back to its
  // first tab.
  s->SetRightTab(TorvaSetupWindow::kLightingStylesTab, false);
  EXPECT_EQ(s->LightStrip()->GetCurrentTab(), 1);
  s->ActivateObjectControls(false, true);
  EXPECT_EQ(s->GetRightTab(), TorvaSetupWindow::kMaterialsTab);
  EXPECT_FALSE(s->ObjectStrip()->IsHidden());
  EXPECT_TRUE(s->LightStrip()->IsHidden());
  EXPECT_EQ(s->CurrentLeftTab(), s->ObjectTab());
  s->ActivateLightControls(false, true);
  EXPECT_EQ(s->GetRightTab(), TorvaSetupWindow::kLightingStylesTab);
  s->ActivateCameraControls(false, true);
  // The camera has no right tabs of its own: its controls bring back the object group, again at
  // the tab it showed last.
  EXPECT_EQ(s->GetRightTab(), TorvaSetupWindow::kMaterialsTab);
  EXPECT_EQ(s->CurrentLeftTab(), s->CameraTab());
  // Without the swap the right tabs stay.
  s->ActivateObjectControls(false, false);
  EXPECT_EQ(s->GetRightTab(), TorvaSetupWindow::kMaterialsTab);
  // The left tab still changes when the swap is turned off, because the two sides are switched
  // independently.
  EXPECT_EQ(s->CurrentLeftTab(), s->ObjectTab());
}

TEST_F(SetupLayoutTest, TheStripsChooseTheRightTabs) {
  show();
  TorvaSetupWindow* s = window();
  click(s->ObjectStrip());
  pump();
  // The middle of the object strip is its second tab, materials.
  EXPECT_EQ(s->GetRightTab(), TorvaSetupWindow::kMaterialsTab);
  EXPECT_EQ(s->ObjectStrip()->GetCurrentTab(), 1);
}

TEST_F(SetupLayoutTest, ThePaletteKeepsTheLeftTabsPlaceUntilAForcedActivation) {
  show();
  TorvaSetupWindow* s = window();
  // The box is clicked with the mouse, so the check mark and the palette must both follow from one
  // real press.
  click(s->PaletteBox());
  pump();
  ASSERT_TRUE(s->PaletteBox()->IsCheckOn());
  EXPECT_TRUE(s->IsPaletteShowing());
  EXPECT_FALSE(s->MaterialPalette()->IsHidden());
  // The palette lies in the same place as the left tabs, so the current one has to be hidden while
  // it shows.
  EXPECT_TRUE(s->CameraTab()->IsHidden());
  // Unforced, the object tab waits behind the palette.
  s->DoLeftTabActivate(s->ObjectTab(), false);
  EXPECT_FALSE(s->MaterialPalette()->IsHidden());
  EXPECT_TRUE(s->ObjectTab()->IsHidden());
  EXPECT_TRUE(s->PaletteBox()->IsCheckOn());
  // The unforced request changes nothing, not even which left tab counts as current.
  EXPECT_EQ(s->CurrentLeftTab(), s->CameraTab());
  // Forced, it takes the place and "Palette" goes off.
  s->DoLeftTabActivate(s->ObjectTab(), true);
  // The check mark must go off together with the palette, or the next click on the box would do
  // the opposite of what it shows.
  EXPECT_FALSE(s->PaletteBox()->IsCheckOn());
  EXPECT_FALSE(s->IsPaletteShowing());
  EXPECT_TRUE(s->MaterialPalette()->IsHidden());
  EXPECT_FALSE(s->ObjectTab()->IsHidden());
  EXPECT_TRUE(s->CameraTab()->IsHidden());
  EXPECT_EQ(s->CurrentLeftTab(), s->ObjectTab());
  // Unchecking "Palette" gives the place back to the left tab.
  click(s->PaletteBox());
  pump();
  // The forced activation had switched the palette off, so the first click brings it back and this
  // second one takes it away.
  click(s->PaletteBox());
  pump();
  EXPECT_FALSE(s->IsPaletteShowing());
  EXPECT_FALSE(s->ObjectTab()->IsHidden());
  EXPECT_TRUE(s->MaterialPalette()->IsHidden());
}

TEST_F(SetupLayoutTest, TheTwoViewRadioButtonsTakeTurns) {
  show();
  TorvaSetupWindow* s = window();
  click(s->MaterialSetUpBox());
  pump();
  EXPECT_TRUE(s->MaterialSetUpBox()->IsCheckOn());
  // The two boxes work as radio buttons: checking one must uncheck the other in both directions.
  EXPECT_FALSE(s->ScenePreviewBox()->IsCheckOn());
  screen.wait(120);
  click(s->ScenePreviewBox());
  pump();
  EXPECT_TRUE(s->ScenePreviewBox()->IsCheckOn());
  EXPECT_FALSE(s->MaterialSetUpBox()->IsCheckOn());
}

// The close box ends the run as OK does: the edit made is kept.
TEST_F(SetupLayoutTest, ClosingTheWindowThroughItsCloseBoxKeepsTheEdits) {
  // The window made in SetUp is replaced by a new one, so that the run starts from a fresh window.
  app.DeleteOptionsWindow();
  app.InitOptionsWindow();
  // DoMainWindow does not return until the window is closed, so the user's part is set up
  // beforehand and runs while that call waits.
  halvoren_test::WhileWaiting user(screen, [&] {
    // The edit is made during the run, so it is the kind of change that leaving the window without
    // OK could take back.
    box->setPrimVal1(321);
    WindowRef w = window()->GetPlatformWindow();
    const auto closeBox = platform::closeBoxRect(*w);
    // Clicks the middle of the box the platform reports, so the test does not depend on where the
    // frame puts it.
    screen.click((closeBox.left + closeBox.right) / 2, (closeBox.top + closeBox.bottom) / 2);
  });
  EXPECT_EQ(app.DoMainWindow(), 0);
  ASSERT_NE(window(), nullptr);
  EXPECT_TRUE(window()->WasOK());
  // The object is looked up by name in the manager's scene and not reached through box, so the
  // value checked is the one in whichever scene is current after the run.
  auto* kept = dynamic_cast<ObjectP*>(manager->GetScene()->object("Box"));
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->getPrimVal1(), 321);
}

}  // namespace
