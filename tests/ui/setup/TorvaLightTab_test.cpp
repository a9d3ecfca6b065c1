// The Set-Up window's light tab and its lighting viewer: the light menu
// built from the scene, the active light handed to the manipulators and the
// lights panel, the on and shadow switches, and drags in the viewer.
#include "ui/setup/TorvaLightTab.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "render/driver/TorvaRenderer.h"
#include "scene/Camera.h"
#include "scene/SceneX.h"
#include "tests/ui/setup/LightTabsTestSupport.h"
#include "ui/panels/swatches/TorvaSwatchCell.h"
#include "ui/setup/TorvaLightingViewer.h"
#include "ui/setup/manipulators/LightingManip.h"
#include "ui/setup/manipulators/Manipulator.h"
#include "ui/toolkit/qrCheckbox.h"
#include "ui/toolkit/qrMenu.h"

namespace {

using Tab = TorvaLightTab;
using setuptest::LightTabsTest;

// A press, a move and a release in the lighting viewer, in its pixels.
void drag(TorvaLightingViewer* viewer, int x0, int y0, int x1, int y1) {
  // Point takes the vertical coordinate first, hence y before x. The events go straight to the
  // viewer's handlers and bypass the window server, so the coordinates are the viewer's own.
  qrEvent down(viewer, nullptr, Point{int16_t(y0), int16_t(x0)}, 0, eEventMouseDown);
  viewer->OnMouseDown(down);
  qrEvent move(viewer, nullptr, Point{int16_t(y1), int16_t(x1)}, 0, eEventMouseMove);
  viewer->OnMouseMove(move);
  qrEvent up(viewer, nullptr, Point{int16_t(y1), int16_t(x1)}, 0, eEventMouseUp);
  viewer->OnMouseUp(up);
}

// Menu position, light index and item id run in step: the light at index i has the id
// kFirstLightItemID + i. Other tests here rely on this to choose a light by sending its id.
TEST_F(LightTabsTest, SceneInitListsTheLightsAndEditsTheFirstAfterTheAmbientOne) {
  qrMenu* menu = lightTab()->LightMenu();
  ASSERT_EQ(menu->ItemCount(), scene->lightCount());
  char text[qrMenu::kItemTextSize];
  for (int i = 0; i < scene->lightCount(); ++i) {
    menu->GetItemTextByIndex(i, text);
    EXPECT_STREQ(text, scene->light(i)->name());
    EXPECT_EQ(menu->GetMenuInfoByIndex(i)->id, Tab::kFirstLightItemID + i);
  }
  // Index 0 is the ambient light, so editing starts at 1.
  EXPECT_EQ(lightTab()->GetActiveIndex(), 1);
  EXPECT_EQ(lightTab()->GetActiveLight(), light(1));
  EXPECT_EQ(menu->CurrentIndex(), 1);
  // Both manipulators and the lights panel work on that light.
  EXPECT_EQ(lightTab()->Viewer()->GetManipulator()->getLight(), light(1));
  EXPECT_EQ(viewer()->GetManipulator()->getLightingManip()->getLight(), light(1));
  ASSERT_NE(window()->GetActiveLightStyle(), nullptr);
  EXPECT_EQ(window()->GetActiveLightStyle()->GetLight(), light(1));
  EXPECT_EQ(window()->GetLightEditorControl()->GetStyle(), window()->GetActiveLightStyle());
  EXPECT_TRUE(lightTab()->Viewer()->HasLight());
}

// The box is worded the other way round from the renderer's setting: ticked means no shadows. The
// first loop checks the way from renderer to box, the second the way from box to renderer.
TEST_F(LightTabsTest, TheShadowsBoxFollowsTheRendererAndSwitchesIt) {
  TorvaRenderer* renderer = manager->GetRenderer();
  for (bool shadows : {false, true}) {
    renderer->SetRenderShadows(shadows);
    window()->LightTabSceneInit();
    EXPECT_EQ(lightTab()->DisableShadowsBox()->IsCheckOn(), !shadows);
  }
  qrCheckbox* shadowsBox = lightTab()->DisableShadowsBox();
  for (bool disable : {true, false}) {
    disable ? shadowsBox->SetCheckOn() : shadowsBox->SetCheckOff();
    // The code is 0 both times, so the tab can tell the two cases apart only by the state of the
    // box, which must be set before the command is sent.
    LightTabsTest::send(lightTab(), Tab::kDisableShadowsID, 0);
    EXPECT_EQ(renderer->GetRenderShadows(), !disable);
    // The lowest bit of the render flags has to follow the shadow setting.
    EXPECT_EQ((renderer->GetRenderParams().flags & 1) != 0, !disable);
  }
}

// Starts with shadows off and the box ticked, so that a change to either one shows. The ambient
// light is chosen first and light 2 after it, and the same drag is tried on both.
TEST_F(LightTabsTest, TheAmbientLightCannotBeTurnedNorHaveItsShadowsSwitched) {
  TorvaRenderer* renderer = manager->GetRenderer();
  renderer->SetRenderShadows(false);
  window()->LightTabSceneInit();
  ASSERT_TRUE(lightTab()->DisableShadowsBox()->IsCheckOn());
  struct Case {
    int index;
    bool turnable;
  };
  for (const Case c : {Case{0, false}, Case{2, true}}) {
    SCOPED_TRACE(c.index);
    LightTabsTest::send(lightTab(), Tab::kLightMenuID, Tab::kFirstLightItemID + c.index);
    EXPECT_EQ(lightTab()->GetActiveLight(), light(c.index));
    EXPECT_EQ(lightTab()->DisableShadowsBox()->IsDisabled(), !c.turnable);
    EXPECT_EQ(lightTab()->Viewer()->HasLight(), c.turnable);
    // The ambient light's choice unticks the box but leaves the renderer.
    EXPECT_FALSE(renderer->GetRenderShadows());
    const Vector3 before = light(c.index)->localTransform().rotation();
    // Moves 40 pixels across and 20 up. The ambient light has to ignore it, while for light 2 a
    // change about either x or y is enough.
    drag(lightTab()->Viewer(), 20, 50, 60, 30);
    const Vector3 after = light(c.index)->localTransform().rotation();
    EXPECT_EQ(before.x != after.x || before.y != after.y, c.turnable);
    EXPECT_FALSE(lightTab()->Viewer()->IsDragging());
  }
  // Light 2 has enabled the box again without ticking it, so the box keeps the state the ambient
  // light gave it.
  EXPECT_FALSE(lightTab()->DisableShadowsBox()->IsCheckOn());
}

TEST_F(LightTabsTest, TheMenuShowsOffLightsItalicAndShadowCastersBold) {
  // Set on the light itself and not through the tab, so the bold entry has to come from the
  // light's own state.
  light(3)->setCastsShadows(true);
  LightTabsTest::send(lightTab(), Tab::kLightMenuID, Tab::kFirstLightItemID + 2);
  // Counted after the light is chosen, so that the difference below belongs to the switch alone.
  const int steps = undoSteps();
  lightTab()->TurnOnBox()->SetCheckOff();
  LightTabsTest::send(lightTab(), Tab::kTurnOnID, 0);
  EXPECT_FALSE(light(2)->isEnabled());
  EXPECT_EQ(undoSteps(), steps + 1);
  qrMenu* menu = lightTab()->LightMenu();
  struct Flags {
    int light;
    bool bold, italic;
  };
  // Lights 5 and 6 start switched off.
  for (const Flags f : {Flags{1, false, false}, Flags{2, false, true}, Flags{3, true, false}, Flags{5, false, true}}) {
    SCOPED_TRACE(f.light);
    const qrMenuInfo* info = menu->GetMenuInfoByID(Tab::kFirstLightItemID + f.light);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->bold, f.bold);
    EXPECT_EQ(info->italic, f.italic);
  }
  lightTab()->TurnOnBox()->SetCheckOn();
  LightTabsTest::send(lightTab(), Tab::kTurnOnID, 0);
  EXPECT_TRUE(light(2)->isEnabled());
  EXPECT_FALSE(menu->GetMenuInfoByID(Tab::kFirstLightItemID + 2)->italic);
  // Choosing a light shows its own state in the box.
  LightTabsTest::send(lightTab(), Tab::kLightMenuID, Tab::kFirstLightItemID + 5);
  EXPECT_FALSE(lightTab()->TurnOnBox()->IsCheckOn());
}

// Sends a menu command with no item chosen, a made-up sender id, and the shadows switch. Each has
// to ask for a new preview and leave light 1 active.
TEST_F(LightTabsTest, EveryCommandRefreshesThePreviewAndNoChoiceChangesNothing) {
  struct Case {
    long sender, code;
  };
  for (const Case c : {Case{Tab::kLightMenuID, -1}, Case{12345, 0}, Case{Tab::kDisableShadowsID, 0}}) {
    SCOPED_TRACE(c.sender);
    // Cleared in every round, or the request left by the round before would satisfy the check.
    viewer()->ClearNeedsRedraw();
    LightTabsTest::send(lightTab(), c.sender, c.code);
    EXPECT_TRUE(viewer()->NeedsRedraw());
    EXPECT_EQ(lightTab()->GetActiveIndex(), 1);
  }
}

TEST_F(LightTabsTest, AScenesWithFewerLightsEditTheOneThereIsOrNone) {
  // A scene read from a file need not hold the lights a new scene has.
  while (scene->lightCount() > 1) scene->deleteMember(scene->light(scene->lightCount() - 1));
  // With one light left there is no index 1, so the tab falls back to index 0. That is the ambient
  // light, which can be edited in the panel but does not count as a light for the viewer.
  window()->LightTabSceneInit();
  EXPECT_EQ(lightTab()->GetActiveIndex(), 0);
  EXPECT_EQ(window()->GetActiveLightStyle()->GetLight(), light(0));
  EXPECT_FALSE(lightTab()->Viewer()->HasLight());
  scene->deleteMember(scene->light(0));
  // With no lights at all, the tab, the panel's style and the preview's manipulator all have to
  // end up with null instead of the light they held.
  window()->LightTabSceneInit();
  EXPECT_EQ(lightTab()->GetActiveLight(), nullptr);
  EXPECT_EQ(lightTab()->LightMenu()->ItemCount(), 0);
  EXPECT_EQ(window()->GetActiveLightStyle(), nullptr);
  EXPECT_EQ(viewer()->GetManipulator()->getLightingManip()->getLight(), nullptr);
  // The switches have no light to change.
  LightTabsTest::send(lightTab(), Tab::kTurnOnID, 0);
  LightTabsTest::send(window()->LightsPanel(), TorvaLightingTabR::kIntensityID, 0);
  EXPECT_FALSE(lightTab()->Viewer()->HasLight());
}

// Valid indices run from 0 to lightCount() - 1, and the two calls try the nearest value outside
// each end. The refusal must come before anything is changed, so tab and panel still agree on
// light 1 afterwards.
TEST_F(LightTabsTest, ALightIndexWithoutALightThrowsAndKeepsTheActiveLight) {
  EXPECT_THROW(lightTab()->SetActiveLight(scene->lightCount()), Failure);
  EXPECT_THROW(lightTab()->SetActiveLight(-1), Failure);
  EXPECT_EQ(lightTab()->GetActiveLight(), light(1));
  EXPECT_EQ(window()->GetActiveLightStyle()->GetLight(), light(1));
}

// A release refreshes the preview and the swatch even when no press came before it, so the refresh
// does not depend on a drag being under way. Both flags are reset in each round to keep the two
// cases apart.
TEST_F(LightTabsTest, AReleaseInTheViewerRefreshesThePreviewAndTheEditedSwatch) {
  TorvaLightingViewer* view = lightTab()->Viewer();
  for (bool pressed : {false, true}) {
    SCOPED_TRACE(pressed);
    window()->GetActiveLightStyle()->SetRenderingDirty(false);
    viewer()->ClearNeedsRedraw();
    if (pressed) {
      drag(view, 10, 10, 40, 10);
    } else {
      qrEvent up(view, nullptr, Point{10, 10}, 0, eEventMouseUp);
      view->OnMouseUp(up);
    }
    EXPECT_TRUE(viewer()->NeedsRedraw());
    EXPECT_TRUE(window()->GetActiveLightStyle()->IsRenderingDirty());
  }
}

// Sends three moves between press and release, all at height 50, so the turn shows in the angle
// about y. However many moves arrive, the whole gesture must add a single undo step.
TEST_F(LightTabsTest, ADragInTheViewerTurnsTheActiveLightWithOneUndoStep) {
  LightX* turned = light(1);
  const Vector3 start = turned->localTransform().rotation();
  const int steps = undoSteps();
  TorvaLightingViewer* view = lightTab()->Viewer();
  qrEvent down(view, nullptr, Point{50, 20}, 0, eEventMouseDown);
  view->OnMouseDown(down);
  EXPECT_TRUE(view->IsDragging());
  for (int x : {30, 40, 60}) {
    qrEvent move(view, nullptr, Point{50, int16_t(x)}, 0, eEventMouseMove);
    view->OnMouseMove(move);
  }
  qrEvent up(view, nullptr, Point{50, 60}, 0, eEventMouseUp);
  view->OnMouseUp(up);
  EXPECT_NE(turned->localTransform().rotation().y, start.y);
  EXPECT_EQ(undoSteps(), steps + 1);
}

// The viewer's pixels as the window holds them.
std::vector<uint32_t> viewerPixels(TorvaLightingViewer* view) {
  // The pixels belong to the top window's port, so the rectangle is taken in that window's
  // coordinates. Every second pixel in both directions is enough to compare pictures: a 100 x 100
  // view gives 2500 samples.
  qrRect r;
  view->GetWindowRectGlobal(&r);
  std::vector<uint32_t> out;
  for (long y = r.top; y < r.bottom; y += 2)
    for (long x = r.left; x < r.right; x += 2)
      out.push_back(view->FindTopParent()->GetPlatformPort()->pixels.rgb(int(x), int(y)));
  return out;
}

TEST_F(LightTabsTest, TheViewerShowsTheBallLitByTheScenesLights) {
  window()->ShowWindow();
  window()->ActivateLightControls(true, true);
  pump();
  TorvaLightingViewer* view = lightTab()->Viewer();
  const std::vector<uint32_t> lit = viewerPixels(view);
  ASSERT_FALSE(lit.empty());
  // Counts the samples that equal the first one; if that is all of them, nothing but one colour
  // was drawn.
  EXPECT_NE(std::count(lit.begin(), lit.end(), lit.front()), long(lit.size())) << "a plain fill";
  // Turned to light the ball from behind, the key light leaves another picture.
  light(1)->localTransform().setRotation(Vector3(0, 180, 0));
  // The light was turned directly and not by a drag, so the view is told to repaint before the
  // events are pumped.
  view->InvalidateWindowRect();
  pump();
  EXPECT_NE(viewerPixels(view), lit);
  // The scene keeps its camera's shape: the view's applies while it draws.
  EXPECT_EQ(dynamic_cast<Camera*>(scene->camera("lighting_cam"))->getAspectRatio(), 1.0);
}

// Uses light 3 and not the default 1, so a tab that merely started afresh after the undo would be
// caught.
TEST_F(LightTabsTest, RenamingAndUndoKeepTheTabOnTheSameLight) {
  lightTab()->SetActiveLight(3);
  lightTab()->RenameLight("Rim");
  char text[qrMenu::kItemTextSize];
  lightTab()->LightMenu()->GetItemTextByIndex(3, text);
  EXPECT_STREQ(text, "Rim");
  // An undone change puts a copy of the light in place: the tab selects
  // the light at its index again.
  const int steps = undoSteps();
  lightTab()->TurnOnBox()->SetCheckOff();
  LightTabsTest::send(lightTab(), Tab::kTurnOnID, 0);
  ASSERT_EQ(undoSteps(), steps + 1);
  window()->DoUndo();
  // Index, light, box and panel style are each checked, since any one of them could still reflect
  // the state before the undo.
  EXPECT_EQ(lightTab()->GetActiveIndex(), 3);
  EXPECT_EQ(lightTab()->GetActiveLight(), light(3));
  EXPECT_TRUE(light(3)->isEnabled());
  EXPECT_TRUE(lightTab()->TurnOnBox()->IsCheckOn());
  EXPECT_EQ(window()->GetActiveLightStyle()->GetLight(), light(3));
}

}  // namespace
