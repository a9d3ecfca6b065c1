// The viewer toolbar on the headless screen, worked by clicks: which tools
// each mode enables, light mode's one tool, the display style's three
// states, the double clicks, and what the buttons show, by pixel probes.
#include "ui/panels/TorvaToolbar.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/TorvaOptionsWindow.h"
#include "app/undo/VeskUndo.h"
#include "platform/quickdraw/PngCodec.h"
#include "platform/resources/DeliverableResources.h"
#include "render/driver/TorvaRenderer.h"
#include "render/driver/ViewerParams.h"
#include "scene/Camera.h"
#include "scene/ObjectP.h"
#include "scene/SceneX.h"
#include "tests/app/SceneLifeTestSupport.h"
#include "tests/ui/panels/ViewerTestSupport.h"
#include "tests/ui/toolkit/ToolkitHarness.h"
#include "ui/panels/TorvaViewerLink.h"
#include "ui/toolkit/qrPictureButton.h"

namespace {

// Where the window stands on the screen. Clicks are in screen coordinates, so these are added to a
// button's place in the window.
constexpr int kLeft = 40, kTop = 60;

using viewertest::SetupStandIn;

// The centre pixel of a picture resource, 0x00RRGGBB.
uint32_t pictureCentre(long id) {
  std::vector<uint8_t> png;
  platform::PixelBuffer pixels;
  // A failed read or decode gives a value with its top byte set, which no 0x00RRGGBB pixel equals,
  // so a missing picture fails the comparison instead of matching black.
  if (!platform::readDeliverableResource(platform::makeResType("PICT"), id, "png", png) ||
      !platform::decodePng(png.data(), png.size(), pixels))
    return 0xFFFFFFFF;
  return pixels.rgb(pixels.width() / 2, pixels.height() / 2);
}

class ToolbarTest : public apptest::SceneLifeTestOf<TorvaApp> {
 protected:
  void SetUp() override {
    SceneLifeTestOf<TorvaApp>::SetUp();
    // Set before the toolbar is built and before pictureCentre reads a resource, so both look in
    // the same folder.
    SetDeliverableResourceFolder(std::string(HALVOREN_FIXTURES) + "/../../resources");
    ASSERT_EQ(manager->NewScene(nullptr, false, false, false), 0);
    qrRect frame(kLeft, kTop, kLeft + 400, kTop + 200);
    window = std::make_unique<SetupStandIn>(frame);
    qrRect area(0, 0, 400, 60);
    holder = std::make_unique<qrWindow>(area, window.get(), "viewer area");
    qrRect bar(0, 0, 320, 40);
    toolbar = std::make_unique<TorvaToolbar>(bar, holder.get(), &viewer, nullptr);
    window->ShowWindow();
    app.optionsWindow = window.get();
    // The viewer shows its state on the toolbar, as at its creation.
    toolbar->SetToolbarState(viewer.mode, viewer.tool, false, true);
    s.run();
    // What the set-up itself caused is dropped, so a test sees only its own calls.
    window->calls.clear();
    viewer.log.clear();
  }
  void TearDown() override {
    // The app's pointer is cleared first, then each child goes before the parent it was built
    // with.
    app.optionsWindow = nullptr;
    toolbar.reset();
    holder.reset();
    window.reset();
    SetDeliverableResourceFolder("");
    SceneLifeTestOf<TorvaApp>::TearDown();
  }

  void click(long id, bool twice = false) {
    qrRect r;
    toolbarButton(id)->GetWindowRect(r);
    // A point 12 across and 11 down inside the button, the same offset the pixel probes use.
    const int x = kLeft + static_cast<int>(r.Left()) + 12, y = kTop + static_cast<int>(r.Top()) + 11;
    s.screen.click(x, y);
    if (twice) s.screen.click(x, y);
    s.run();
    s.screen.wait(60);  // the next click is no double click
  }
  qrWindow* toolbarButton(long id) {
    // The display style button has its own accessor, so callers can pass its id like the others.
    if (id == TorvaToolbar::kDisplayStyleID) return toolbar->DisplayStyleButton();
    return toolbar->Button(id);
  }
  std::vector<long> enabledTools() {
    std::vector<long> out;
    // The tool ids must run without a gap from tumble to zoom. The result is in id order, so the
    // expected lists are written in that order too.
    for (long id = TorvaToolbar::kTumbleID; id <= TorvaToolbar::kZoomID; ++id)
      if (!toolbar->Button(id)->IsDisabled()) out.push_back(id);
    return out;
  }
  TorvaRenderer* renderer() { return app.GetRenderer(); }

  toolkittest::Screen s{640, 480};
  TorvaViewerLink viewer;
  std::unique_ptr<SetupStandIn> window;
  std::unique_ptr<qrWindow> holder;
  std::unique_ptr<TorvaToolbar> toolbar;
};

using T = TorvaToolbar;

TEST_F(ToolbarTest, EachModeEnablesItsToolsAndTellsTheWindowAndTheViewer) {
  const std::vector<long> all = {T::kTumbleID, T::kRollID,      T::kTrackID, T::kDollyID,
                                 T::kScaleID,  T::kSelectionID, T::kZoomID};
  const std::vector<long> camera = {T::kTumbleID, T::kRollID, T::kTrackID, T::kDollyID, T::kSelectionID, T::kZoomID};
  // The toolbar starts in camera mode, where every tool but scale is enabled.
  EXPECT_EQ(enabledTools(), camera);
  struct Case {
    long button;
    int mode;
    std::vector<long> enabled;
    std::string told;
  };
  // "swap" is told whenever light mode is entered or left. Going from camera to objects does
  // neither, so the first case has plain "objects".
  const Case cases[] = {
      {T::kObjectModeID, 0, all, "objects"},        {T::kLightModeID, 2, {T::kTumbleID}, "light swap"},
      {T::kCameraModeID, 1, camera, "camera swap"}, {T::kLightModeID, 2, {T::kTumbleID}, "light swap"},
      {T::kObjectModeID, 0, all, "objects swap"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    window->calls.clear();
    click(c.button);
    EXPECT_EQ(viewer.mode, c.mode);
    EXPECT_EQ(toolbar->CurrentModeButton(), toolbar->Button(c.button));
    EXPECT_EQ(enabledTools(), c.enabled);
    // At least two calls are needed for the first and the last to be different ones.
    ASSERT_GE(window->calls.size(), 2u);
    EXPECT_EQ(window->calls.front(), c.told);
    EXPECT_EQ(window->calls.back(), "focus");
  }
  // The current mode again changes nothing; a double click re-applies it
  // and brings its tab forward.
  window->calls.clear();
  // The single click below must leave nothing but the focus call.
  viewer.log.clear();
  click(T::kObjectModeID);
  EXPECT_EQ(window->calls, std::vector<std::string>({"focus"}));
  click(T::kObjectModeID, true);
  EXPECT_NE(std::find(window->calls.begin(), window->calls.end(), "objects notify"), window->calls.end());
}

TEST_F(ToolbarTest, LightModeLeavesOnlyTumbleAndGivesThePreviousToolBackAfterwards) {
  click(T::kObjectModeID);
  // Zoom is chosen so that the tool given back later cannot be mistaken for light mode's tumble.
  click(T::kZoomID);
  EXPECT_EQ(viewer.tool, TorvaViewerLink::kZoom);
  window->calls.clear();
  click(T::kLightModeID);
  EXPECT_EQ(viewer.tool, TorvaViewerLink::kTumble);
  EXPECT_EQ(toolbar->CurrentToolButton(), toolbar->Button(T::kTumbleID));
  // A disabled tool takes no click.
  click(T::kRollID);
  EXPECT_EQ(viewer.tool, TorvaViewerLink::kTumble);
  click(T::kCameraModeID);
  EXPECT_EQ(viewer.tool, TorvaViewerLink::kZoom);
  EXPECT_EQ(toolbar->CurrentToolButton(), toolbar->Button(T::kZoomID));
  // Leaving light mode brings the selection back into the editors.
  EXPECT_NE(std::find(window->calls.begin(), window->calls.end(), "object tab"), window->calls.end());
}

TEST_F(ToolbarTest, TheDisplayStyleCyclesThroughThreeStatesAndThePreviewFollows) {
  struct Step {
    long state;
    int drawMode;
    bool textures;
    long picture;
  };
  // The style starts at state 0. State 1 adds textures, state 2 drops them and changes the draw
  // mode to 0, and the next click returns to 0; the fourth step repeats the first to show the
  // wrap.
  const Step steps[] = {{1, 2, true, 20311}, {2, 0, false, 20256}, {0, 2, false, 20207}, {1, 2, true, 20311}};
  ASSERT_NE(renderer(), nullptr);
  for (const Step& step : steps) {
    SCOPED_TRACE(step.state);
    viewer.log.clear();
    click(T::kDisplayStyleID);
    EXPECT_EQ(toolbar->DisplayStyleButton()->GetState(), step.state);
    EXPECT_EQ(renderer()->GetViewerParams().drawMode, step.drawMode);
    EXPECT_EQ(app.prefs.ShowTexturesSetup, step.textures);
    EXPECT_EQ(viewer.log, std::vector<std::string>({"refresh"}));
    // The button is redrawn at once, so the probe below reads the new picture.
    toolbar->DisplayStyleButton()->ForceWindowUpdate();
    // The button starts at 85, 12 in the window, and its middle is compared with the middle of the
    // picture.
    EXPECT_EQ(window->pixel(85 + 12, 12 + 11), pictureCentre(step.picture));
  }
  // The state shown follows the preview's settings.
  app.prefs.ShowTexturesSetup = false;
  renderer()->GetViewerParams().drawMode = 0;
  toolbar->SetToolbarState(-1, -1, false, false);
  EXPECT_EQ(toolbar->DisplayStyleButton()->GetState(), 2);
  app.optionsWindow = nullptr;
  // With a set-up window these settings would show as state 1, textures on with draw mode 2.
  // Without one, the button shows state 0.
  app.prefs.ShowTexturesSetup = true;
  renderer()->GetViewerParams().drawMode = 2;
  toolbar->SetToolbarState(-1, -1, false, false);
  EXPECT_EQ(toolbar->DisplayStyleButton()->GetState(), 0);
}

TEST_F(ToolbarTest, DoubleClicksSelectAllObjectsAndFitTheCameraToThem) {
  SceneX* scene = app.GetScene();
  ASSERT_NE(scene, nullptr);
  new ObjectP(scene, "a");
  new ObjectP(scene, "b");
  // The two objects start outside any selection made here; the double click below has to pick up
  // both.
  click(T::kObjectModeID);
  click(T::kSelectionID, true);
  EXPECT_EQ(scene->selectedCount(), 2);
  EXPECT_EQ(viewer.tool, TorvaViewerLink::kSelection);

  auto* camera = dynamic_cast<Camera*>(scene->camera(0));
  ASSERT_NE(camera, nullptr);
  // Fitting the camera records its one undo step.
  int undoBefore = 0, undoAfter = 0, redo = 0;
  // Earlier actions may have left undo steps, so only the difference is checked.
  VeskUndoState(scene, &undoBefore, &redo);
  click(T::kZoomID, true);
  VeskUndoState(scene, &undoAfter, &redo);
  EXPECT_EQ(undoAfter, undoBefore + 1);
  EXPECT_EQ(viewer.tool, TorvaViewerLink::kZoom);

  // Any other double click is a click.
  click(T::kRollID, true);
  EXPECT_EQ(viewer.tool, TorvaViewerLink::kRoll);
}

TEST_F(ToolbarTest, TheButtonsShowTheirPicturesWhereTheRowPlacesThem) {
  click(T::kDollyID);
  struct Probe {
    int x;
    long picture;
  };
  // Camera mode with the dolly tool: scale disabled.
  const Probe probes[] = {{0, 20202},   {24, 20203},  {48, 20205},  {85, 20207},  {122, 20223}, {146, 20217},
                          {170, 20211}, {194, 20215}, {218, 20222}, {255, 20209}, {279, 20226}};
  // The whole window is drawn again before any pixel is read.
  window->InvalidateWindowRect();
  s.run();
  for (const Probe& p : probes) {
    SCOPED_TRACE(p.x);
    EXPECT_EQ(window->pixel(p.x + 12, 12 + 11), pictureCentre(p.picture));
    // The pixel left of the button is the toolbar's, not the button's.
    if (p.x > 0) {
      EXPECT_NE(window->pixel(p.x - 1, 12 + 11), pictureCentre(p.picture));
    }
  }
}

TEST_F(ToolbarTest, RefreshSettingsRunsOnlyWhileASetUpWindowExists) {
  // Only the app's pointer is cleared; the window lives on, so its empty call list shows that it
  // was not reached.
  app.optionsWindow = nullptr;
  toolbar->RefreshSettings();
  EXPECT_TRUE(viewer.log.empty());
  EXPECT_TRUE(window->calls.empty());
  app.optionsWindow = window.get();
  toolbar->RefreshSettings();
  // The state the toolbar started with is applied again, the mode before the tool.
  EXPECT_EQ(viewer.log, std::vector<std::string>({"mode 1", "tool 0"}));
}

}  // namespace
