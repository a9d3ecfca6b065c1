// The viewer window worked on the headless screen over a viewer that logs
// what reaches it: the space bar's camera override, when a release is a
// click, the tweak notice, the selection rectangle, and what it does with
// swatches and chips dragged onto it.
#include "ui/panels/TorvaViewerWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/api/VeskPutMember.h"
#include "app/styles/TorvaSwatches.h"
#include "app/tracks/TorvaTrackManager.h"
#include "app/undo/VeskUndo.h"
#include "materials/MaterialX.h"
#include "core/UserAlerts.h"
#include "scene/ObjectP.h"
#include "scene/SceneX.h"
#include "tests/app/SceneLifeTestSupport.h"
#include "tests/ui/panels/ViewerTestSupport.h"
#include "tests/ui/toolkit/ToolkitHarness.h"
#include "ui/panels/TorvaViewerLink.h"
#include "ui/panels/swatches/TorvaSwatchCell.h"
#include "ui/toolkit/qrPaintDevice.h"
#include "ui/toolkit/qrPictureButton.h"

namespace {

using platform::HostKey;
using Link = TorvaViewerLink;
// Screen position of the Set-Up window. Points in the viewer need both this and the viewer's own
// offset added.
constexpr int kLeft = 40, kTop = 60;
// The viewer window's place in the Set-Up window.
constexpr int kViewX = 100, kViewY = 10, kViewW = 200, kViewH = 150;

std::vector<std::string> alerts;
// Records the text and answers at once with the first button, so an alert can be counted
// afterwards without a user. The list lives at file level because the handler is a plain function.
eUserAnswer noteAlert(const UserAlertMessage& message, void*) {
  alerts.push_back(message.text);
  return eUserAnswer::kButton1;
}

class ViewerWindowTest : public apptest::SceneLifeTestOf<TorvaApp> {
 protected:
  void SetUp() override {
    SceneLifeTestOf<TorvaApp>::SetUp();
    ASSERT_EQ(manager->NewScene(nullptr, false, false, false), 0);
    qrRect frame(kLeft, kTop, kLeft + 400, kTop + 200);
    window = std::make_unique<viewertest::SetupStandIn>(frame);
    qrRect area(kViewX, kViewY, kViewX + kViewW, kViewY + kViewH);
    view = std::make_unique<TorvaViewerWindow>(area, window.get(), &viewer);
    // The tests look at what reaches the viewer, not at the preview.
    view->SetShowsScene(false);
    window->ShowWindow();
    app.optionsWindow = window.get();
    s.run();
    alerts.clear();
    // Marks the notice as already shown, so ordinary drags are not stopped by it. This has to come
    // after NewScene, which resets the flag.
    TorvaTrackManager::m_HaveINotifiedAboutTweaks = true;
  }
  void TearDown() override {
    // The app's pointer goes first, then the cells and the view that were built on the window, and
    // the window last, so nothing is left pointing at a destroyed window.
    app.optionsWindow = nullptr;
    cells.clear();
    view.reset();
    window.reset();
    SceneLifeTestOf<TorvaApp>::TearDown();
  }

  // Screen point of a point of the viewer window.
  int sx(int x) const { return kLeft + kViewX + x; }
  // With the offsets above, viewer point (50, 40) is screen point (40 + 100 + 50, 60 + 10 + 40) =
  // (190, 110).
  int sy(int y) const { return kTop + kViewY + y; }
  // A press at (x, y) of the viewer, moved by (dx, dy), released there.
  void drag(int x, int y, int dx, int dy, const std::vector<HostKey>& held = {}) {
    for (HostKey k : held) s.screen.keyDown(k);
    s.screen.mouseDown(sx(x), sy(y));
    // One move halfway and one to the end, so a drag that reaches the manipulator logs two moves.
    s.screen.mouseMove(sx(x + dx / 2), sy(y + dy / 2));
    s.screen.mouseMove(sx(x + dx), sy(y + dy));
    s.screen.mouseUp(sx(x + dx), sy(y + dy));
    // Input is handled while the keys are still down, so the release of the button sees the same
    // modifiers as the press.
    s.run();
    for (HostKey k : held) s.screen.keyUp(k);
    s.run();
    s.screen.wait(60);
  }
  // The log's entries that start with the word.
  std::vector<std::string> calls(const std::string& word) const {
    // The word must start the entry and be followed by a space, so "mode" does not pick up
    // "profile mode 3".
    std::vector<std::string> out;
    for (const std::string& line : viewer.log)
      if (line.rfind(word + " ", 0) == 0) out.push_back(line);
    return out;
  }
  qrEvent at(qrWindow* target, long x, long y) {
    // Builds an event to pass straight to the drag and drop methods, without moving the pointer on
    // the screen.
    qrEvent e(target, nullptr, Point{0, 0}, 0, eEventPlatform);
    e.m_Point.SetPoint(x, y);
    return e;
  }
  TorvaSwatchCell* cell(long kind, TorvaStyle* shown) {
    qrRect r(0, 170, 20, 190);
    // The count of cells made so far is added to the id, so cells of one test have different ids.
    // They stay alive until TearDown.
    cells.push_back(std::make_unique<TorvaSwatchCell>(r, window.get(), 10946 + long(cells.size()),
                                                      static_cast<qrDragCtl::eDragObjType>(kind), true, false, false,
                                                      false));
    cells.back()->SetStyle(shown, false);
    return cells.back().get();
  }
  TorvaMaterialStyle* materialSwatch(const char* name) {
    // The fixture keeps the swatch; cells and docks get the raw pointer, which stays valid for the
    // whole test.
    swatches.push_back(
        std::make_unique<TorvaMaterialStyle>(app.GetScene(), new MaterialX(app.GetScene(), name), ePutKeepExisting));
    return swatches.back().get();
  }
  void profileView(int profileMode) {
    viewer.view = Link::kProfileView;
    viewer.SetProfileManipMode(profileMode);
    // Choosing the mode is itself logged, so the log is emptied to leave just what the test
    // causes.
    viewer.log.clear();
  }

  toolkittest::Screen s{640, 480};
  Link viewer;
  std::unique_ptr<viewertest::SetupStandIn> window;
  std::unique_ptr<TorvaViewerWindow> view;
  std::vector<std::unique_ptr<TorvaSwatchCell>> cells;
  std::vector<std::unique_ptr<TorvaMaterialStyle>> swatches;
  UserAlertsScope alertScope{noteAlert, nullptr};
};

TEST_F(ViewerWindowTest, TheSpaceBarTurnsAPressIntoACameraMoveWithoutModifiers) {
  // A "down" entry holds the view, x and y, then four modifier flags, of which the first is Shift
  // and the third Command. The host's left Ctrl key plays Command, as the last check of this test
  // shows.
  struct Case {
    const char* what;
    int view;
    std::vector<HostKey> keys;
    std::vector<std::string> during;  // the settings the press made
    std::string down;
  };
  const Case cases[] = {
      {"Command", Link::kSceneView, {HostKey::LeftCtrl}, {"mode 1", "tool 0"}, "down 0 50 40 0 0 0 0"},
      {"Control", Link::kSceneView, {HostKey::LeftSuper}, {"mode 1", "tool 3"}, "down 0 50 40 0 0 0 0"},
      {"Option", Link::kSceneView, {HostKey::LeftAlt}, {"mode 1", "tool 1"}, "down 0 50 40 0 0 0 0"},
      {"none", Link::kSceneView, {}, {"mode 1", "tool 2"}, "down 0 50 40 0 0 0 0"},
      {"Shift passes", Link::kSceneView, {HostKey::LeftShift}, {"mode 1", "tool 2"}, "down 0 50 40 1 0 0 0"},
      {"profile, Command", Link::kProfileView, {HostKey::LeftCtrl}, {"profile mode 3"}, "down 2 50 40 0 0 0 0"},
      {"profile, Option", Link::kProfileView, {HostKey::LeftAlt}, {"profile mode 4"}, "down 2 50 40 0 0 0 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    viewer = Link();
    viewer.mode = Link::kObjectMode;
    // A known mode and tool to start from, so the test can see that the release restores them.
    viewer.tool = Link::kScale;
    if (c.view == Link::kProfileView) profileView(Link::kSplitMode);
    std::vector<HostKey> held = c.keys;
    // Space goes to the front because drag presses the keys in list order, and the override is
    // tested with Space held before its modifier.
    held.insert(held.begin(), HostKey::Space);
    drag(50, 40, 20, 20, held);
    std::vector<std::string> expected = c.during;
    // The press comes after the settings, since the manipulator must already be in the camera mode
    // when it gets the button.
    expected.push_back(c.down);
    // Guards the iterator arithmetic below, which would run past the end of a shorter log. Entries
    // after the press, such as moves, are not compared there.
    ASSERT_GE(viewer.log.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(viewer.log.begin(), viewer.log.begin() + long(expected.size())), expected);
    // Moves pass no Command, Control or Option either.
    for (const std::string& move : calls("move")) EXPECT_EQ(move.substr(move.size() - 6), " 0 0 0") << move;
    // The release puts the setting back.
    if (c.view == Link::kSceneView) {
      EXPECT_EQ(viewer.mode, Link::kObjectMode);
      EXPECT_EQ(viewer.tool, Link::kScale);
    } else {
      EXPECT_EQ(viewer.profileMode, Link::kSplitMode);
    }
  }
  // Without the space bar the keys reach the manipulator as they are.
  viewer = Link();
  drag(50, 40, 20, 20, {HostKey::LeftCtrl});
  EXPECT_EQ(calls("down"), std::vector<std::string>({"down 0 50 40 0 0 1 0"}));
}

TEST_F(ViewerWindowTest, AReleaseIsAClickUnlessThePointerWentFarBothWays) {
  struct Case {
    int dx, dy, tool;
    bool click;
  };
  // The limit is 5 on either axis, inclusive: (60, 5) is still a click, (6, 6) is not. With the
  // selection tool, (40, 30) reports the object tab as well, although the pointer counts as moved.
  const Case cases[] = {
      {3, 3, Link::kTrack, true},       {60, 0, Link::kTrack, true}, {0, 60, Link::kTrack, true},
      {60, 5, Link::kTrack, true},      {6, 6, Link::kTrack, false}, {-40, -30, Link::kTrack, false},
      {40, 30, Link::kSelection, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.dx) + ", " + std::to_string(c.dy));
    viewer.tool = c.tool;
    // The counts below are for one drag, so calls of the previous case must go.
    window->calls.clear();
    drag(80, 80, c.dx, c.dy);
    EXPECT_EQ(window->count("object tab"), c.click ? 1 : 0);
    EXPECT_FALSE(view->IsPressed());
    EXPECT_EQ(view->HasMoved(), !(std::abs(c.dx) <= 5 || std::abs(c.dy) <= 5));
    // Every release of the scene view brings the light tab's viewer along.
    EXPECT_EQ(window->count("light tab"), 1);
    // The focus is taken last, after the tabs have been told.
    EXPECT_EQ(window->calls.back(), "focus");
  }
}

TEST_F(ViewerWindowTest, TheFirstDragAfterANewSceneShowsTheTweakNoticeAndMovesNothing) {
  SceneX* scene = app.GetScene();
  scene->select(new ObjectP(scene, "box"));
  // A new scene makes the notice due again, although the fixture had marked it as shown.
  ASSERT_EQ(manager->NewScene(nullptr, false, false, false), 0);
  EXPECT_FALSE(TorvaTrackManager::m_HaveINotifiedAboutTweaks);
  // The box selected before belonged to the earlier scene, so the scene is fetched again and a new
  // box selected in it; without a selection no notice would appear.
  scene = app.GetScene();
  scene->select(new ObjectP(scene, "box"));
  viewer.mode = Link::kObjectMode;
  viewer.tool = Link::kTumble;
  int undoBefore = 0, undoAfter = 0, redo = 0;
  VeskUndoState(scene, &undoBefore, &redo);
  drag(50, 50, 30, 30);
  VeskUndoState(scene, &undoAfter, &redo);
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_NE(std::string(alerts[0]).find("You are about to Tweak something."), std::string::npos);
  EXPECT_TRUE(TorvaTrackManager::m_HaveINotifiedAboutTweaks);
  // The manipulator was pressed and then left alone: no move, no commit.
  EXPECT_EQ(calls("down").size(), 1u);
  EXPECT_TRUE(calls("move").empty());
  EXPECT_TRUE(calls("up").empty());
  EXPECT_EQ(undoAfter, undoBefore);
  // The notice ends the press itself, so the button's later release must not commit anything.
  EXPECT_FALSE(view->IsPressed());
  // The next drag moves.
  viewer.log.clear();
  // The flag is set now, so both moves and the release get through and the alert count stays at 1.
  drag(50, 50, 30, 30);
  EXPECT_EQ(alerts.size(), 1u);
  EXPECT_EQ(calls("move").size(), 2u);
  EXPECT_EQ(calls("up").size(), 1u);
}

TEST_F(ViewerWindowTest, NoNoticeWithoutASelectionOrForSelectionAndZoom) {
  TorvaTrackManager::m_HaveINotifiedAboutTweaks = false;
  viewer.mode = Link::kObjectMode;
  viewer.tool = Link::kTumble;
  drag(50, 50, 30, 30);  // nothing selected
  SceneX* scene = app.GetScene();
  // The box stays selected for the two drags that follow, so it is the selection tool and then the
  // camera mode that hold the notice back.
  scene->select(new ObjectP(scene, "box"));
  viewer.tool = Link::kSelection;
  drag(50, 50, 30, 30);
  viewer.mode = Link::kCameraMode;
  viewer.tool = Link::kTumble;
  drag(50, 50, 30, 30);
  EXPECT_TRUE(alerts.empty());
  // The notice must remain due, not just stay hidden, so that the first real tweak still raises
  // it.
  EXPECT_FALSE(TorvaTrackManager::m_HaveINotifiedAboutTweaks);
}

TEST_F(ViewerWindowTest, TheSelectionRectangleStaysInsideTheWindow) {
  viewer.tool = Link::kSelection;
  viewer.rectangleAnswer = 1;
  struct Case {
    int x, y, dx, dy;
    long left, top, right, bottom;
  };
  // The second drag aims at (350, 300) and is cut to (200, 150). The third aims at (-70, -50), is
  // cut to (0, 0), and its press point becomes the right and bottom edge.
  const Case cases[] = {
      {50, 40, 30, 20, 50, 40, 80, 60},
      {150, 100, 200, 200, 150, 100, kViewW, kViewH},
      {50, 40, -120, -90, 0, 0, 50, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x + c.dx);
    // The helper drag would release the button, but the rectangle has to be examined while it is
    // still held.
    s.screen.mouseDown(sx(c.x), sy(c.y));
    s.screen.mouseMove(sx(c.x + c.dx), sy(c.y + c.dy));
    s.run();
    const qrRect r = view->DragRect();
    EXPECT_EQ(r.Left(), c.left);
    EXPECT_EQ(r.Top(), c.top);
    EXPECT_EQ(r.Right(), c.right);
    EXPECT_EQ(r.Bottom(), c.bottom);
    {
      // The block ends the device's life before the pixels are read.
      qrPaintDevice device(view.get());
      view->DrawDragRect(&device);
    }
    // Colour parts have 16 bits and a screen pixel has 8 for each, so the upper byte is taken and
    // packed as red, green, blue: 0xFFFF becomes 0xFF.
    const qrColor interfaceRed(qrColor::eUIRed);
    const uint32_t red =
        uint32_t(interfaceRed.R() >> 8) << 16 | uint32_t(interfaceRed.G() >> 8) << 8 | uint32_t(interfaceRed.B() >> 8);
    EXPECT_EQ(window->pixel(kViewX + int(c.left), kViewY + int(c.top)), red);
    // Nothing is drawn outside the window.
    EXPECT_NE(window->pixel(kViewX + kViewW, kViewY + int(c.top)), red);
    s.screen.mouseUp(sx(c.x + c.dx), sy(c.y + c.dy));
    s.run();
    s.screen.wait(60);
  }
}

TEST_F(ViewerWindowTest, DropsAreTakenByKindAndView) {
  TorvaMaterialStyle* gold = materialSwatch("Gold");
  struct Case {
    const char* what;
    long kind;
    bool profile;
    bool shows;
    bool accepted;
    int dropKind;
  };
  // The scene view takes kinds 1, 3 and 4, the profile view just kind 1, which arrives there as a
  // chip. Kind 5 is refused in both, and so is a material cell that shows nothing.
  const Case cases[] = {
      {"material on the scene", 1, false, true, true, TorvaViewerWindow::kMaterialDrop},
      {"empty material cell", 1, false, false, false, 0},
      {"object style on the scene", 3, false, true, true, TorvaViewerWindow::kObjectStyleDrop},
      {"lighting style on the scene", 4, false, true, true, TorvaViewerWindow::kLightingStyleDrop},
      {"light swatch", 5, false, true, false, 0},
      {"light swatch on the profile", 5, true, true, false, 0},
      {"object style on the profile", 3, true, true, false, 0},
      {"material on the profile", 1, true, true, true, TorvaViewerWindow::kChipDrop},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    viewer = Link();
    if (c.profile) profileView(Link::kSplitMode);
    // The same material stands in for the shown style whatever the kind, so the outcome follows
    // the cell's kind and whether it shows anything.
    TorvaSwatchCell* source = cell(c.kind, c.shows ? gold : nullptr);
    const qrEvent e = at(view.get(), 30, 30);
    EXPECT_EQ(view->DragTargetEnter(source, e), c.accepted);
    EXPECT_EQ(view->GetDropKind(), c.dropKind);
    view->DragTargetLeave(source, e);
    EXPECT_EQ(view->GetDropKind(), 0);
    // A material entering the profile may have filled a dock; the next case starts with empty
    // ones.
    std::fill(std::begin(window->docks), std::end(window->docks), nullptr);
  }
}

TEST_F(ViewerWindowTest, AMaterialOnTheProfileTakesAPaletteDockWhileTheDragLasts) {
  TorvaMaterialStyle* gold = materialSwatch("Gold");
  TorvaSwatchCell* source = cell(1, gold);
  const qrEvent e = at(view.get(), 30, 30);

  // All six docks hold other materials: refused.
  profileView(Link::kProfileTrack);
  for (int i = 0; i < 6; ++i) window->docks[i] = materialSwatch(("Other" + std::to_string(i)).c_str());
  EXPECT_FALSE(view->DragTargetEnter(source, e));

  // A dock holding the material is taken as it is.
  window->docks[4] = gold;
  // Cleared to prove that a dock already holding the material is found without being set again.
  window->calls.clear();
  EXPECT_TRUE(view->DragTargetEnter(source, e));
  EXPECT_EQ(view->GetChipIndex(), 4);
  EXPECT_EQ(window->count("dock 4 filled"), 0);
  // The drag did not fill this dock, so leaving must not empty it, unlike dock 2 below.
  view->DragTargetLeave(source, e);
  EXPECT_EQ(window->docks[4], gold);

  // An empty dock is filled on entering and emptied on leaving ...
  window->docks[2] = nullptr;
  // Gold has to be gone from dock 4, or it would be found there again and the empty dock 2 would
  // not be used.
  window->docks[4] = materialSwatch("Silver");
  profileView(Link::kProfileTrack);
  EXPECT_TRUE(view->DragTargetEnter(source, e));
  EXPECT_EQ(window->docks[2], gold);
  EXPECT_EQ(viewer.chip, 2);
  EXPECT_EQ(calls("profile mode"), std::vector<std::string>({"profile mode 1"}));
  // Starts as true so that the false below must come from the view.
  bool outline = true;
  view->DragTargetMove(source, at(view.get(), 40, 40), outline);
  EXPECT_FALSE(outline);
  view->DragTargetLeave(source, e);
  EXPECT_EQ(window->docks[2], nullptr);
  // ... and the profile view is back in the start profile mode.
  EXPECT_EQ(viewer.profileMode, Link::kSplitMode);

  // A drop keeps the dock filled and reports the element to the object
  // manager's splits.
  profileView(Link::kProfileDolly);
  viewer.postElement = 0;
  viewer.postKind = 4;
  EXPECT_TRUE(view->DragTargetEnter(source, e));
  view->DragTargetMove(source, at(view.get(), 40, 40), outline);
  // Over the whole drag the manipulator gets one press, one move and one release, as if the user
  // had dragged with the mouse.
  view->DropTargetHit(source, at(view.get(), 40, 40));
  EXPECT_EQ(window->docks[2], gold);
  EXPECT_EQ(viewer.profileMode, Link::kSplitMode);
  EXPECT_EQ(calls("down").size(), 1u);
  EXPECT_EQ(calls("move").size(), 1u);
  EXPECT_EQ(calls("up").size(), 1u);
}

TEST_F(ViewerWindowTest, APaletteChipDragEndsInTheStartProfileMode) {
  struct Case {
    const char* what;
    long id;
    bool profile;
    bool accepted;
  };
  // Ids from kFirstChipID to kFirstChipID + 5 name the six chips, so + 6 is the first one outside
  // the range.
  const Case cases[] = {
      {"chip 0 on the profile", TorvaViewerWindow::kFirstChipID, true, true},
      {"chip 5 on the profile", TorvaViewerWindow::kFirstChipID + 5, true, true},
      {"no such chip", TorvaViewerWindow::kFirstChipID + 6, true, false},
      {"chip on the scene", TorvaViewerWindow::kFirstChipID, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    viewer = Link();
    // Starting from zoom shows that the drop ends in the split mode and does not return to the
    // mode before the drag.
    if (c.profile) profileView(Link::kProfileZoom);
    qrRect r(0, 170, 20, 190);
    qrPictureButton chip(r, window.get(), c.id, qrDragCtl::eDragMaterialChip);
    const qrEvent e = at(view.get(), 30, 30);
    EXPECT_EQ(view->DragTargetEnter(&chip, e), c.accepted);
    if (!c.accepted) continue;
    EXPECT_EQ(viewer.chip, int(c.id - TorvaViewerWindow::kFirstChipID));
    EXPECT_EQ(viewer.profileMode, Link::kChipMode);
    view->DropTargetHit(&chip, e);
    EXPECT_EQ(viewer.profileMode, Link::kSplitMode);
    EXPECT_EQ(view->GetDropKind(), 0);
  }
}

}  // namespace
