// The animation window's top-level commands: the undo step each records,
// the twirl, the easy and advanced modes and the relayout they ask for,
// zooming and scrolling the track area, the ruler's report, the path and
// loop buttons, the segment, current-frame and frame-range fields, and the
// standalone's motion blur, shutter and frame-rate controls.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/scenemanager/TorvaSceneManager.h"
#include "app/undo/VeskUndo.h"
#include "materials/ImageMedia.h"
#include "render/driver/TorvaRenderer.h"
#include "scene/ProfileM.h"
#include "tests/ui/animation/LaneTestSupport.h"
#include "tests/ui/animation/NotingAnimWindow.h"
#include "ui/animation/TorvaAnimPane.h"
#include "ui/animation/qrTimeline.h"
#include "ui/toolkit/qrCheckbox.h"
#include "ui/toolkit/qrEditField.h"
#include "ui/toolkit/qrMenu.h"
#include "ui/toolkit/qrPictureButton.h"
#include "ui/toolkit/qrScrollbar.h"
#include "ui/toolkit/qrSlider.h"

namespace {

using Area = TorvaMultiTrackControl;
using W = TorvaAnimWindow;

// Answers the window's prompts from the test.
class PromptedWindow : public NotingAnimWindow {
 public:
  using NotingAnimWindow::NotingAnimWindow;
  // Notes the rate the window offers before looking at the answer, so a cancelled prompt is noted
  // too. A cancel returns false and leaves the caller's value as it was.
  bool GetFps(double* value) override {
    askedFps = *value;
    if (!answerOK) return false;
    *value = fps;
    return true;
  }
  // Works as GetFps does: the count handed in is kept in askedPasses before the typed one
  // overwrites it.
  bool GetMotionBlurPasses(int* value) override {
    askedPasses = *value;
    if (!answerOK) return false;
    *value = passes;
    return true;
  }
  // A choice in the animation preset menus is noted, not applied: the
  // switch's own undo step is what these tests read.
  void OnAnimPresetsMenu(qrEvent& event, const char* folder, int kind) override {
    // The note reads folder, kind and message, for example "Object Animations 0 10270", so one
    // string comparison checks all three and the order of calls.
    presetChoices.push_back(std::string(folder) + " " + std::to_string(kind) + " " + std::to_string(event.m_Message));
  }
  std::vector<std::string> presetChoices;
  // False stands for a prompt closed with Cancel; fps and passes are then ignored.
  bool answerOK = true;
  double fps = 30;
  int passes = 1;
  // Stays at -1 until a prompt is shown, which tells "not asked" from a real rate or count.
  double askedFps = -1;
  int askedPasses = -1;
};

// The deliverable is read through the current application, so an instance of this class must be
// set with SetApp before a window is made that is to have the standalone's controls.
class StandaloneApp : public TorvaApp {
 public:
  eDeliverable Deliverable() const override { return eDeliverable::kStandalone; }
};

// Keeps one animation window over the base fixture's timed scene. Tests act on it by sending
// commands straight to OnCommand and then compare three holders of the same state: the window's
// fields, the ruler and the track manager.
class TopCommandsTest : public lanetest::LaneTest {
 protected:
  void SetUp() override {
    LaneTest::SetUp();
    remake();
  }
  // The order matters: the window goes while its application still exists, the plain application
  // is made current again before the standalone one is destroyed, and the scene manager lets go of
  // its bare pointer to the scene before the base fixture cleans up.
  void TearDown() override {
    window.reset();
    SetApp(&app);
    standalone.reset();
    if (TorvaSceneManager* manager = app.GetSceneManager()) manager->scene = nullptr;
    LaneTest::TearDown();
  }
  // The window again, as the plug-in's or the standalone application's.
  void remake(bool asStandalone = false) {
    // The old window is destroyed before the application is switched, so it never runs under an
    // application it was not made for.
    window.reset();
    if (asStandalone) {
      standalone = std::make_unique<StandaloneApp>();
      // The new application needs the scene before it becomes the current one, as the window below
      // is built and shown against it.
      standalone->SetScene(timed.get());
      SetApp(standalone.get());
    }
    qrRect frame(20, 40, 620, 340);
    auto made = std::make_unique<PromptedWindow>(frame, "Animation", app.trackManager);
    // The bare pointer reaches the prompt answers once ownership has moved to window. It is good
    // only while that window lives, and remake renews it.
    prompted = made.get();
    window = std::move(made);
    window->ShowWindow();
    // Showing the window may log calls of its own; tests count from an empty log.
    window->log.clear();
    viewFrames(47);
    // The marker starts at frame 95, which is why the segment field test expects "SetFrame 95".
    park(95);
    VeskUndoStacksize(timed.get(), 5);
    // Clearing comes last, so nothing done while setting up counts as a step in undoCount.
    VeskUndoClear(timed.get());
  }
  // Makes the scene manager at the first request, so tests that never ask run without this step.
  // The manager borrows the scene; TearDown sets that pointer to null again.
  TorvaSceneManager* scenes() {
    if (!app.GetSceneManager()) {
      app.AdoptSceneManager(new TorvaSceneManager);
      app.GetSceneManager()->scene = timed.get();
    }
    return app.GetSceneManager();
  }
  // Builds the event by hand and calls OnCommand directly, so the effects can be read as soon as
  // it returns. The kind becomes the event's type, which is how the scroll bar tests tell a line
  // step from a page or a thumb move.
  void send(long id, long message, long kind = eEventCommand, bool shift = false) {
    qrEvent e(window.get(), nullptr, Point{0, 0}, 0, static_cast<e_qrEventTypes>(kind));
    e.m_SenderID = id;
    e.m_Message = message;
    e.m_ShiftDown = shift;
    window->OnCommand(e);
  }
  int undoCount() {
    int undo = 0;
    VeskUndoState(timed.get(), &undo, nullptr);
    return undo;
  }
  // The kind of the last undo step, told by undoing it: a timing step puts
  // the frame end back, a track step does not.
  std::string lastStepKind() {
    // With no step there is nothing to undo, and the frame end must not be moved for nothing.
    if (undoCount() == 0) return "none";
    const int end = timing()->getFrameEnd();
    // Moves the end after the step was recorded. With an end of 100 it becomes 113: undoing a
    // timing step brings back the recorded end, while a track step leaves 113. The check uses up
    // the step, so undoCount has to be read first, and after a track step the end stays 13 frames
    // later.
    timing()->setFrameEnd(end + 13);
    VeskUndo(timed.get());
    // Undoing a track step puts back other tracks: the rows follow them.
    tracks().SceneInit(false);
    return timing()->getFrameEnd() == end + 13 ? "track" : "timing";
  }
  bool logged(const std::string& line) const {
    return std::find(window->log.begin(), window->log.end(), line) != window->log.end();
  }
  // Pairs of sender and message in the order received. Tests look for the relayout at index 1, as
  // the second command noted.
  std::vector<std::pair<long, long>>& commands() { return prompted->commands; }
  qrTimeline* ruler() { return area()->GetTimeline(); }
  qrPictureButton* button(long id) { return window->GetTransportButton(id); }
  // The window's panes in creation order: the segment pane, then the easy
  // convert, easy pose and easy transition panes.
  std::vector<TorvaAnimPane*> panes() {
    std::vector<TorvaAnimPane*> out;
    for (int i = 0; i < window->ChildCount(); ++i)
      if (auto* pane = dynamic_cast<TorvaAnimPane*>(window->ChildAt(i))) out.push_back(pane);
    return out;
  }
  // Gives left, top, width and height in that order, so a whole rectangle is compared as one
  // string and a mismatch prints readably.
  static std::string rectText(qrWindow* w) {
    qrRect r;
    w->GetWindowRect(r);
    return std::to_string(r.Left()) + "," + std::to_string(r.Top()) + "," + std::to_string(r.Width()) + "," +
           std::to_string(r.Height());
  }
  // The range held by the track manager. The ruler holds its own copy, read by rulerView, and
  // tests compare both because a command has to keep them equal.
  std::string view() {
    return std::to_string(tracks().GetVisibleFrameStart()) + ".." + std::to_string(tracks().GetVisibleFrameEnd());
  }
  std::string rulerView() {
    return std::to_string(ruler()->GetVisibleStart()) + ".." + std::to_string(ruler()->GetVisibleEnd());
  }
  // Writes both copies, so a command starts from the same range whichever copy it reads.
  void setView(int first, int last) {
    tracks().SetVisibleFrameStart(first);
    tracks().SetVisibleFrameEnd(last);
    ruler()->SetVisibleStart(first);
    ruler()->SetVisibleEnd(last);
  }

  // Must outlive the window made under it; remake and TearDown both drop the window first.
  std::unique_ptr<StandaloneApp> standalone;
  PromptedWindow* prompted = nullptr;
};

// Runs the commands in turn on one window, checking that each records exactly one step or none and
// that the step is of the right kind. The cases share their state, so the loop puts back what the
// next command reads.
TEST_F(TopCommandsTest, EachCommandRecordsItsKindOfUndoStepOrNone) {
  // Lane texts give each segment's letter with its first and last frame, so bar 1 here is T10-19.
  const int row = addRow("P0-9 T10-19 P20-29");
  bar(row, 1)->SetSelected(true);
  // The segment fields act on the primary selected segment, so being marked as selected is not
  // enough for the two segment cases to record a step.
  tracks().SelectSegment(bar(row, 1), true, false, false);
  window->SegStartField()->SetText("12");
  window->SegEndField()->SetText("19");
  const struct {
    long id;
    long message;
    long kind;
    const char* step;
  } cases[] = {
      {Area::kZoomIn, 0, eEventCommand, "timing"},
      {Area::kZoomOut, 0, eEventCommand, "timing"},
      {Area::kZoomFit, 0, eEventCommand, "timing"},
      {Area::kHorzScroll, 0, qrScrollbar::eScrollLineToMax, "timing"},
      {Area::kHorzScroll, 0, eEventCommand, "timing"},
      {Area::kVertScroll, 0, qrScrollbar::eScrollLineToMax, "none"},
      {W::kStartID, 0, eEventCommand, "timing"},
      {W::kDurationID, 0, eEventCommand, "timing"},
      {W::kSegStartID, 0, eEventCommand, "track"},
      {W::kSegEndID, 0, eEventCommand, "track"},
      {W::kObjectAnimMenuID, 10270, eEventCommand, "track"},
      {W::kObjectAnimMenuID, 10280, eEventCommand, "track"},
      {W::kObjectAnimMenuID, W::kAddPose, eEventCommand, "none"},
      {W::kObjectAnimMenuID, 10051, eEventCommand, "none"},
      {W::kObjectAnimMenuID, 10052, eEventCommand, "none"},
      {W::kCameraAnimMenuID, 10049, eEventCommand, "none"},
      {W::kCameraAnimMenuID, W::kAddPose, eEventCommand, "track"},
      {W::kCameraAnimMenuID, 10273, eEventCommand, "track"},
      {W::kFrameChanged, 0, eEventCommand, "none"},
      {Area::kCurrentFrame, 0, eEventCommand, "none"},
      {W::kShowPaths, 0, eEventCommand, "none"},
      {W::kLoop, 0, eEventCommand, "none"},
      {W::kEasyID, 0, eEventCommand, "none"},
      {Area::kTwirl, 0, eEventCommand, "none"},
      // The standalone's controls are missing from the plug-in's window.
      {W::kMotionBlurMenuID, 4, eEventCommand, "none"},
      {W::kShutterID, 0, eEventCommand, "none"},
      {W::kFrameRateMenuID, 10061, eEventCommand, "none"},
  };
  for (const auto& c : cases) {
    VeskUndoClear(timed.get());
    // Earlier cases rewrite these fields and lastStepKind can move the frame end, so the typed
    // values are set afresh for each case.
    area()->GetCurrentFrameField()->SetInt(30);
    window->StartField()->SetInt(0);
    window->DurationField()->SetInt(100);
    send(c.id, c.message, c.kind);
    // Read before lastStepKind, which undoes the step. The count also catches a command that
    // records two steps where one is due.
    EXPECT_EQ(undoCount(), std::strcmp(c.step, "none") == 0 ? 0 : 1) << c.id << " " << c.message;
    EXPECT_EQ(lastStepKind(), c.step) << c.id << " " << c.message;
  }
  // All eight menu choices arrive, also those that record no step. Object choices come with kind 0
  // and camera choices with kind 1, and kAddPose shows as 10047 in both; it records a track step
  // from the camera menu and none from the object menu.
  EXPECT_EQ(
      prompted->presetChoices,
      (std::vector<std::string>{"Object Animations 0 10270", "Object Animations 0 10280", "Object Animations 0 10047",
                                "Object Animations 0 10051", "Object Animations 0 10052", "Camera Animations 1 10049",
                                "Camera Animations 1 10047", "Camera Animations 1 10273"}));
  VeskUndoClear(timed.get());
  // Takes away the primary segment, so the same command that recorded a track step above now has
  // nothing to act on.
  tracks().SelectSegment(nullptr, false, false, false);
  send(W::kSegStartID, 0);
  EXPECT_EQ(undoCount(), 0) << "no primary selected segment: nothing at all";
}

TEST_F(TopCommandsTest, TheTwirlTogglesItsButtonAsksForARelayoutAndIsRemembered) {
  qrPictureButton* twirl = area()->GetTwirl();
  // The loop expects off and then on, which holds only if a new window starts with its twirl open
  // and not yet marked as twirled.
  ASSERT_TRUE(twirl->IsButtonOn());
  ASSERT_FALSE(window->HaveITwirled());
  for (bool on : {false, true}) {
    commands().clear();
    send(Area::kTwirl, 0);
    EXPECT_EQ(twirl->IsButtonOn(), on);
    ASSERT_GE(commands().size(), 2u);
    EXPECT_EQ(commands()[1], std::make_pair(W::kRelayout, -1L));
    // True after both presses: it remembers that the user has used the twirl, not which way it
    // points.
    EXPECT_TRUE(window->HaveITwirled());
  }
}

TEST_F(TopCommandsTest, EasyAndAdvancedSwapTheRadiosAndLayTheWindowOutAgain) {
  // Starts closed, so that finding it open after the first case shows the command opened it.
  area()->GetTwirl()->SetButtonOff();
  const struct {
    long id;
    bool advanced;
    // The message carried by the relayout differs by mode: -1 when going to advanced and 0 when
    // going to easy.
    long relayout;
  } cases[] = {{W::kAdvancedID, true, -1}, {W::kEasyID, false, 0}, {W::kAdvancedID, true, -1}};
  // Advanced comes twice, so it is entered once from the new window's state and once from easy
  // mode.
  for (const auto& c : cases) {
    commands().clear();
    window->log.clear();
    send(c.id, 0);
    EXPECT_EQ(window->AdvancedRadio()->IsCheckOn(), c.advanced) << c.id;
    EXPECT_EQ(window->EasyRadio()->IsCheckOn(), !c.advanced) << c.id;
    ASSERT_GE(commands().size(), 2u);
    EXPECT_EQ(commands()[1], std::make_pair(W::kRelayout, c.relayout));
    ASSERT_FALSE(window->log.empty());
    EXPECT_EQ(window->log.front(), "UpdatePanes -1");
    EXPECT_TRUE(area()->GetTwirl()->IsButtonOn()) << "advanced shows the details";
  }
}

TEST_F(TopCommandsTest, ARelayoutSizesTheWindowToTheRowsAndTheModesPanes) {
  addRow("P0-9");
  addRow("P0-9");
  // Two rows are shown, which gives h = 24 + 5 + 38 + 16 + 5 = 88 and makes every height below a
  // fixed number.
  area()->ResizeTo(0, 2);
  const int rows = area()->NumVisible(-1);
  ASSERT_EQ(rows, 2);
  // Ruler, gap, rows overlapping by a pixel, scroll bar and resize bar.
  const int h = 24 + 5 + 19 * rows + 16 + 5;
  qrRect before;
  window->GetClientRect(before);
  const int kept = static_cast<int>(before.Width());
  // With h at 88, easy mode is 88 + 70 + 55 = 213 high whatever the twirl says. Advanced is 88 +
  // 70 + 225 = 383 with the twirl open and 88 + 70 - 4 = 154 with it closed. Messages 0 and -1
  // keep the width and 980 sets it; that case comes last because it changes the width the others
  // expect to be kept.
  const struct {
    bool advanced;
    bool twirl;
    long message;
    int width;
    int height;
  } cases[] = {
      {false, true, 0, kept, h + 70 + 55}, {false, false, -1, kept, h + 70 + 55}, {true, true, 0, kept, h + 70 + 225},
      {true, false, 0, kept, h + 70 - 4},  {true, true, 980, 980, h + 70 + 225},
  };
  for (const auto& c : cases) {
    // The controls are set directly and not by command, so the relayout sent below is the one
    // being measured.
    c.advanced ? window->AdvancedRadio()->SetCheckOn() : window->AdvancedRadio()->SetCheckOff();
    c.twirl ? area()->GetTwirl()->SetButtonOn() : area()->GetTwirl()->SetButtonOff();
    window->log.clear();
    send(W::kRelayout, c.message, eEventPlatform);
    qrRect client;
    window->GetClientRect(client);
    EXPECT_EQ(client.Width(), c.width) << c.advanced << c.twirl << c.message;
    EXPECT_EQ(client.Height(), c.height) << c.advanced << c.twirl << c.message;
    const std::vector<TorvaAnimPane*> all = panes();
    ASSERT_EQ(all.size(), 4u);
    // The panes begin under the rows and the 70 above, at 158, and stay 950 wide even when the
    // window is 980.
    const std::string top = "0," + std::to_string(h + 70) + ",950,";
    if (c.advanced) {
      // The segment pane keeps its full height with the twirl closed. The client area then ends at
      // 154, above the pane's top at 158, so the pane is out of sight without being resized.
      EXPECT_EQ(rectText(all[0]), top + "225");
    } else {
      for (size_t i = 1; i < 4; ++i) EXPECT_EQ(rectText(all[i]), top + "55") << i;
    }
    EXPECT_EQ(area()->GetTwirl()->IsHidden(), !c.advanced) << "the twirl only in advanced mode";
    EXPECT_TRUE(logged("SetupInterface")) << "a scene is open";
    EXPECT_EQ(window->log.back(), "UpdatePanes -1");
  }
  // A height of 300 fits no mode, so the relayout has to replace it; the width of 700 is kept
  // because the message is 0.
  window->ResizeWindow(700, 300);
  scenes();
  send(W::kRelayout, 0, eEventPlatform);
  int x = 0, y = 0, width = 0, height = 0;
  scenes()->GetAnimWindowInfo(x, y, width, height);
  long wx = 0, wy = 0;
  window->GetWindowPos(&wx, &wy);
  EXPECT_EQ(x, wx);
  EXPECT_EQ(y, wy);
  EXPECT_EQ(width, 700);
  // The loop ended in advanced mode with the twirl open, hence 383 and not the 300 set above. The
  // scene manager holds the new rectangle, so it can be read back from there.
  EXPECT_EQ(height, h + 70 + 225) << "the rectangle is kept";
}

TEST_F(TopCommandsTest, ZoomingChangesTheRulersViewAndTheManagersWithIt) {
  addRow("P20-29 T30-39");
  addRow("P10-14");
  struct Case {
    const char* what;
    long id;
    bool shift;
    int marker;
    const char* view;
    int current;
  };
  // Zooming halves or doubles the distance from the marker to either edge. From 0..47 about 20,
  // zooming in gives 20 - 10 = 10 and 20 + 13 = 33; zooming out gives 20 - 40, cut to 0, and 20 +
  // 54 = 74. The segments span 10 to 39, so the fit is 10..40, and a marker at 50 or 5 is pulled
  // to the nearer edge.
  const Case cases[] = {
      {"zoom in about the marker", Area::kZoomIn, false, 20, "10..33", 20},
      {"zoom out about the marker", Area::kZoomOut, false, 20, "0..74", 20},
      {"fit with Shift: the frame range", Area::kZoomFit, true, 50, "0..100", 50},
      {"fit: the segments, one frame wider", Area::kZoomFit, false, 50, "10..40", 40},
      {"fit keeps a marker inside", Area::kZoomFit, false, 5, "10..40", 10},
  };
  for (const auto& c : cases) {
    // Every case starts from 0..47; otherwise the zooms would build on one another.
    setView(0, 47);
    park(c.marker);
    send(c.id, 0, eEventCommand, c.shift);
    EXPECT_EQ(rulerView(), c.view) << c.what;
    EXPECT_EQ(view(), c.view) << c.what;
    EXPECT_EQ(ruler()->GetValue(), c.current) << c.what;
    EXPECT_EQ(tracks().GetCurrFrame(), c.current) << c.what;
  }
}

TEST_F(TopCommandsTest, FittingWithNoSegmentShowsTheWholeFrameRange) {
  // An empty lane gives a row without segments, so there is nothing to fit and the frame range is
  // used as it is with Shift.
  addRow("");
  setView(30, 60);
  send(Area::kZoomFit, 0);
  EXPECT_EQ(rulerView(), "0..100");
  EXPECT_EQ(view(), "0..100");
}

TEST_F(TopCommandsTest, ScrollingStopsAtTheFarthestFramePlusTwoSecondsAndAtZero) {
  // The farthest frame is the frame end, 100; at 30 frames a second the
  // view reaches 160.
  const struct {
    const char* what;
    long kind;
    long message;
    int first, last;
    const char* after;
  } cases[] = {
      {"a step on", qrScrollbar::eScrollLineToMax, 0, 10, 40, "11..41"},
      {"a step at the farthest frame", qrScrollbar::eScrollLineToMax, 0, 130, 160, "130..160"},
      {"a step from beyond it", qrScrollbar::eScrollLineToMax, 0, 140, 170, "141..171"},
      {"a step back", qrScrollbar::eScrollLineToMin, 0, 10, 40, "9..39"},
      {"a step back at 0", qrScrollbar::eScrollLineToMin, 0, 0, 30, "0..30"},
      {"a page on", qrScrollbar::eScrollPageToMax, 0, 10, 40, "40..70"},
      {"a page on cut at the farthest frame", qrScrollbar::eScrollPageToMax, 0, 110, 140, "130..160"},
      {"a page on from beyond it stays", qrScrollbar::eScrollPageToMax, 0, 140, 170, "140..170"},
      {"a page back", qrScrollbar::eScrollPageToMin, 0, 50, 80, "20..50"},
      {"a page back cut at 0", qrScrollbar::eScrollPageToMin, 0, 12, 42, "0..30"},
      {"the thumb", qrScrollbar::eScrollOther, 77, 10, 40, "77..107"},
      {"anything else", eEventCommand, 77, 10, 40, "10..40"},
  };
  for (const auto& c : cases) {
    setView(c.first, c.last);
    send(Area::kHorzScroll, c.message, c.kind);
    EXPECT_EQ(view(), c.after) << c.what;
    EXPECT_EQ(rulerView(), c.after) << c.what;
  }
  // This segment ends at 139, past the frame end of 100, so the limit moves from 160 to 139 + 60 =
  // 199.
  addRow("P0-9 T10-139");
  setView(190, 200);
  send(Area::kHorzScroll, 0, qrScrollbar::eScrollLineToMax);
  EXPECT_EQ(view(), "191..201") << "the farthest segment counts, 139 + 60 = 199";
  setView(189, 199);
  send(Area::kHorzScroll, 0, qrScrollbar::eScrollLineToMax);
  // This is the telling case: were the limit still 160, the view would lie beyond it and step to
  // 190..200.
  EXPECT_EQ(view(), "189..199");
}

TEST_F(TopCommandsTest, TheVerticalScrollBarMovesTheFirstRowShown) {
  for (int i = 0; i < 8; ++i) addRow("P0-9");
  area()->ResizeTo(0, 3);
  area()->SetVertPos(0);
  const int range = area()->GetVertRange();
  // Eight rows with three shown leave five positions to scroll; the end positions in the table
  // rest on this.
  ASSERT_EQ(range, 5);
  // One line moves one row and stops at 0 and 5. A page goes from one end to the other, the thumb
  // takes its position from the message, and a plain command moves nothing even with a message of
  // 3.
  const struct {
    long kind;
    long message;
    int from, to;
  } cases[] = {
      {qrScrollbar::eScrollLineToMax, 0, 2, 3}, {qrScrollbar::eScrollLineToMin, 0, 2, 1},
      {qrScrollbar::eScrollLineToMin, 0, 0, 0}, {qrScrollbar::eScrollPageToMax, 0, 0, 5},
      {qrScrollbar::eScrollPageToMin, 0, 5, 0}, {qrScrollbar::eScrollOther, 4, 1, 4},
      {qrScrollbar::eScrollLineToMax, 0, 5, 5}, {eEventCommand, 3, 1, 1},
  };
  for (const auto& c : cases) {
    area()->SetVertPos(c.from);
    send(Area::kVertScroll, c.message, c.kind);
    EXPECT_EQ(area()->GetVertPos(), c.to) << c.kind << " from " << c.from;
  }
}

TEST_F(TopCommandsTest, TheRulersReportEvaluatesTheFrameAndCopiesTheWorkAreaAndView) {
  timing()->setFrameStart(10);
  timing()->setFrameEnd(130);
  // Makes the total large enough for the frames used here. This is static state that outlives the
  // test, so it is put back at the end.
  ProfileM::setTotalFrames(200);
  for (bool frames : {true, false}) {
    tracks().SetDisplayAsFrames(frames);
    ruler()->SetFrameStart(10);
    ruler()->SetFrameEnd(130);
    ruler()->SetValue(40);
    ruler()->SetWorkspaceStart(20);
    ruler()->SetWorkspaceEnd(90);
    ruler()->SetVisibleStart(15);
    ruler()->SetVisibleEnd(75);
    // Puts the manager elsewhere first, so that 40 can only have come from the ruler's report.
    tracks().SetCurrFrame(0);
    // As the ruler reports a drag: through the track area.
    qrEvent report(area(), nullptr, Point{0, 0}, 0, eEventCommand);
    report.m_SenderID = W::kFrameChanged;
    report.m_Message = 1;
    window->OnCommand(report);
    EXPECT_EQ(tracks().GetCurrFrame(), 40);
    EXPECT_EQ(ProfileM::gCurrentFrame, 30) << "counted from the frame start";
    // Unlike the scene's frame, the media time is not counted from the frame start: marker 40
    // gives frame 30 but 40 / 30 seconds.
    EXPECT_DOUBLE_EQ(ImageMedia::m_CurrentTime, 40 / 30.0);
    EXPECT_EQ(tracks().GetWorkFrameStart(), 20);
    EXPECT_EQ(tracks().GetWorkFrameEnd(), 90);
    EXPECT_EQ(view(), "15..75");
    char text[64];
    tracks().FramesToTimecode(40, text, true);
    EXPECT_EQ(area()->GetCurrentFrameField()->Text(), frames ? "40" : text);
    tracks().FramesToTimecode(10, text, true);
    EXPECT_EQ(window->StartField()->Text(), frames ? "10" : text);
    // The field shows a length and not an end: 130 - 10 = 120.
    tracks().FramesToTimecode(120, text, true);
    EXPECT_EQ(window->DurationField()->Text(), frames ? "120" : text);
  }
  // These are statics and would carry over into the tests that follow.
  ProfileM::setCurrentFrame(0);
  ProfileM::setTotalFrames(30);
  ImageMedia::m_CurrentTime = 0;
}

// The ruler lets the marker be dragged past the frame end; the scene stays
// at its last frame, and the marker, the field and the clocks say so.
TEST_F(TopCommandsTest, AMarkerDraggedPastTheFrameEndShowsTheLastFrame) {
  timing()->setFrameStart(0);
  timing()->setFrameEnd(58);
  ProfileM::setTotalFrames(200);
  tracks().SetDisplayAsFrames(true);
  ruler()->SetFrameStart(0);
  ruler()->SetFrameEnd(58);
  ruler()->SetVisibleStart(0);
  ruler()->SetVisibleEnd(300);
  // 148 lies inside the visible range but 90 frames past the end, as a drag can leave it.
  ruler()->SetValue(148);
  qrEvent report(area(), nullptr, Point{0, 0}, 0, eEventCommand);
  report.m_SenderID = W::kFrameChanged;
  report.m_Message = 0;
  window->OnCommand(report);
  EXPECT_EQ(tracks().GetCurrFrame(), 58);
  // The marker itself is moved back, not just the manager's frame. Left at 148, a step back would
  // give 147, still past the end, and the frame would not change.
  EXPECT_EQ(ruler()->GetValue(), 58);
  EXPECT_EQ(area()->GetCurrentFrameField()->Text(), "58");
  EXPECT_EQ(ProfileM::gCurrentFrame, 58);
  EXPECT_DOUBLE_EQ(ImageMedia::m_CurrentTime, 58 / 30.0);
  // Stepping back from there moves at once.
  send(W::kStepBack, 0);
  EXPECT_EQ(tracks().GetCurrFrame(), 57);
  ProfileM::setCurrentFrame(0);
  ProfileM::setTotalFrames(30);
  ImageMedia::m_CurrentTime = 0;
}

TEST_F(TopCommandsTest, EveryMoveOfTheMarkerEvaluatesTheFrameThroughTheReport) {
  addRow("P0-9 T10-19 P20-29");
  tracks().SetDisplayAsFrames(true);
  tracks().SetCurrFrame(0);
  window->SetFrame(25, false);
  EXPECT_EQ(tracks().GetCurrFrame(), 25);
  EXPECT_EQ(area()->GetCurrentFrameField()->GetInt(), 25);
  window->SetTimeMarker(12);
  // The step counts on from the marker just set, 12, and not from the 25 shown before, so it lands
  // on 13.
  send(W::kStepForward, 0);
  EXPECT_EQ(tracks().GetCurrFrame(), 13);
  EXPECT_EQ(area()->GetCurrentFrameField()->GetInt(), 13);

  // The manager's work area and view, newer than the ruler's, are kept.
  tracks().SetWorkFrameStart(20);
  tracks().SetWorkFrameEnd(60);
  tracks().SetVisibleFrameStart(5);
  tracks().SetVisibleFrameEnd(50);
  window->SetFrame(30, false);
  EXPECT_EQ(tracks().GetCurrFrame(), 30);
  EXPECT_EQ(tracks().GetWorkFrameStart(), 20);
  EXPECT_EQ(tracks().GetWorkFrameEnd(), 60);
  EXPECT_EQ(view(), "5..50");
}

TEST_F(TopCommandsTest, ThePathButtonShowsOrHidesThePaths) {
  // Going through scenes() makes sure there is a manager, as the path type is kept in its
  // renderer.
  TorvaRenderer* renderer = scenes()->GetRenderer();
  ASSERT_NE(renderer, nullptr);
  renderer->SetPathDisplayType(3);
  button(W::kShowPaths)->SetButtonOn();
  // The command switches between 3 and 4, starting from the 3 set above; the button is on for 3.
  // The third press shows it does not stick.
  for (int type : {4, 3, 4}) {
    send(W::kShowPaths, 0);
    EXPECT_EQ(renderer->GetPathDisplayType(), type);
    EXPECT_EQ(button(W::kShowPaths)->IsButtonOn(), type == 3);
  }
}

TEST_F(TopCommandsTest, TheLoopButtonsToggleAndTurningOneOnTurnsTheOtherOff) {
  // The two buttons are never on together after a press, but both may be off: pressing the one
  // that is on turns it off and leaves the other alone.
  const struct {
    bool loopBefore, holdBefore;
    long pressed;
    bool loopAfter, holdAfter;
  } cases[] = {
      {true, false, W::kLoop, false, false},     {false, false, W::kLoop, true, false},
      {true, false, W::kHoldAtEnd, false, true}, {false, true, W::kHoldAtEnd, false, false},
      {false, true, W::kLoop, true, false},
  };
  for (const auto& c : cases) {
    c.loopBefore ? button(W::kLoop)->SetButtonOn() : button(W::kLoop)->SetButtonOff();
    c.holdBefore ? button(W::kHoldAtEnd)->SetButtonOn() : button(W::kHoldAtEnd)->SetButtonOff();
    send(c.pressed, 0);
    EXPECT_EQ(button(W::kLoop)->IsButtonOn(), c.loopAfter) << c.pressed;
    EXPECT_EQ(button(W::kHoldAtEnd)->IsButtonOn(), c.holdAfter) << c.pressed;
  }
}

TEST_F(TopCommandsTest, TheSegmentTimeFieldsMoveThePrimarySegmentsEnds) {
  const struct {
    const char* what;
    bool frames;
    long id;
    int typed;
    const char* lane;
    int shown;
  } cases[] = {
      {"start later", true, W::kSegStartID, 14, "P0-13 T14-19* P20-29", 14},
      {"end later", true, W::kSegEndID, 24, "P0-9 T10-24* P25-29", 24},
      {"start as timecode", false, W::kSegStartID, 12, "P0-11 T12-19* P20-29", 12},
  };
  for (const auto& c : cases) {
    window.reset();
    // A new window puts the marker at 95 again and drops the last case's field texts; the case
    // then works on a row of its own.
    remake();
    const int row = addRow("P0-9 T10-19* P20-29");
    tracks().SelectSegment(bar(row, 1), true, false, false);
    tracks().SetDisplayAsFrames(c.frames);
    qrEditField* field = c.id == W::kSegStartID ? window->SegStartField() : window->SegEndField();
    char text[64];
    tracks().FramesToTimecode(c.typed, text, true);
    c.frames ? field->SetInt(c.typed) : field->SetText(text);
    window->log.clear();
    send(c.id, 0);
    std::string lane = laneText(row);
    // Drops the marks this test does not compare; the asterisk of the selected segment stays.
    lane.erase(std::remove(lane.begin(), lane.end(), '!'), lane.end());
    EXPECT_EQ(lane, c.lane) << c.what;
    tracks().FramesToTimecode(c.shown, text, true);
    EXPECT_EQ(field->Text(), c.frames ? std::to_string(c.shown) : std::string(text)) << c.what;
    EXPECT_TRUE(logged("SetFrame 95")) << "the ruler's frame again";
  }
}

TEST_F(TopCommandsTest, TheCurrentFrameFieldMovesTheMarkerAndRewritesTheFields) {
  // A start other than 0 shows that the marker and the time count from frame 0: 30 gives 1.0
  // second, not 25 / 30.
  timing()->setFrameStart(5);
  for (bool frames : {true, false}) {
    tracks().SetDisplayAsFrames(frames);
    char text[64];
    tracks().FramesToTimecode(30, text, true);
    frames ? area()->GetCurrentFrameField()->SetText("30") : area()->GetCurrentFrameField()->SetText(text);
    // Set on the ruler alone, so the manager's 3..60 below must have been copied from it.
    ruler()->SetVisibleStart(3);
    ruler()->SetVisibleEnd(60);
    send(Area::kCurrentFrame, 0);
    EXPECT_EQ(ruler()->GetValue(), 30);
    EXPECT_EQ(window->GetTimeMarker(), 30);
    EXPECT_EQ(tracks().GetCurrFrame(), 30);
    EXPECT_DOUBLE_EQ(ImageMedia::m_CurrentTime, 1.0);
    EXPECT_EQ(view(), "3..60");
    EXPECT_EQ(area()->GetCurrentFrameField()->Text(), frames ? "30" : text);
    tracks().FramesToTimecode(5, text, true);
    EXPECT_EQ(window->StartField()->Text(), frames ? "5" : text);
  }
  ImageMedia::m_CurrentTime = 0;
}

TEST_F(TopCommandsTest, TheFrameRangeFieldsSetTheRangeAndKeepTheView) {
  for (bool frames : {true, false}) {
    setView(4, 44);
    // The timecodes are made up front and typed in the second pass, where the display is switched
    // to timecode.
    char start[64], duration[64];
    tracks().FramesToTimecode(10, start, true);
    tracks().FramesToTimecode(50, duration, true);
    tracks().SetDisplayAsFrames(frames);
    frames ? window->StartField()->SetText("10") : window->StartField()->SetText(start);
    frames ? window->DurationField()->SetText("50") : window->DurationField()->SetText(duration);
    // The first pass sends the start field's command and the second the duration's. Either one
    // reads both fields, so both give 10 and 10 + 50 = 60.
    send(frames ? W::kStartID : W::kDurationID, 0);
    EXPECT_EQ(tracks().GetFrameStart(), 10);
    EXPECT_EQ(tracks().GetFrameEnd(), 60);
    EXPECT_EQ(ruler()->GetFrameStart(), 10);
    EXPECT_EQ(ruler()->GetFrameEnd(), 60);
    // The view begins before the new frame start of 10 and is still left alone.
    EXPECT_EQ(view(), "4..44");
    EXPECT_EQ(rulerView(), "4..44");
    EXPECT_EQ(window->StartField()->Text(), frames ? "10" : start);
    EXPECT_EQ(window->DurationField()->Text(), frames ? "50" : duration);
    // Puts the range back, so the second pass has to set it again and cannot pass on what the
    // first one left.
    timing()->setFrameStart(0);
    timing()->setFrameEnd(100);
  }
}

// What is typed is read by the display's rule (digit runs in timecode; a
// whole number in frames); the range never starts before frame 0, lasts at
// least one frame (a zero or negative Duration is raised to it) and never
// wraps, and both fields then show the range taken.
TEST_F(TopCommandsTest, TypedFrameRangesAreReadWithinBoundsAndShownAsTaken) {
  // In frames the number stops at the first character that does not fit, so "1-2" reads as 1. The
  // end is held at INT_MAX / 4, and a start beyond that becomes one less to leave a frame. In
  // timecode an empty place counts as 0: "1::2:" is one hour and two seconds, 3602 * 30 frames.
  // Places may exceed their usual size: "0:00:99:99" lasts 99 * 30 + 99 = 3069 frames.
  struct Case {
    bool frames;
    const char *start, *duration;
    int frameStart, frameEnd;
  } cases[] = {
      {true, "-30", "-5", 0, 1},
      {true, "1-2", "40", 1, 41},
      {true, "10", "0", 10, 11},
      {true, "10", "1", 10, 11},
      {true, "10", "99999999999", 10, INT_MAX / 4},
      {true, "2147483000", "1000", INT_MAX / 4 - 1, INT_MAX / 4},
      {false, "1::2:", "::::", (3600 + 2) * 30, (3600 + 2) * 30 + 1},
      {false, "0:00:01:00", "0:00:00:00", 30, 31},
      {false, "0:00:01:00", "0:00:99:99", 30, 30 + 99 * 30 + 99},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.start) + " " + c.duration);
    tracks().SetDisplayAsFrames(c.frames);
    window->StartField()->SetText(c.start);
    window->DurationField()->SetText(c.duration);
    send(W::kDurationID, 0);
    EXPECT_EQ(tracks().GetFrameStart(), c.frameStart);
    EXPECT_EQ(tracks().GetFrameEnd(), c.frameEnd);
    EXPECT_EQ(ruler()->GetFrameEnd(), c.frameEnd);
    char start[64], duration[64];
    if (c.frames) {
      // The expected texts come from the range taken and not from what was typed, so "-30" must
      // turn into "0" in the field.
      std::snprintf(start, sizeof start, "%d", c.frameStart);
      std::snprintf(duration, sizeof duration, "%d", c.frameEnd - c.frameStart);
    } else {
      tracks().FramesToTimecode(c.frameStart, start, true);
      tracks().FramesToTimecode(c.frameEnd - c.frameStart, duration, true);
    }
    EXPECT_EQ(window->StartField()->Text(), start);
    EXPECT_EQ(window->DurationField()->Text(), duration);
    timing()->setFrameStart(0);
    timing()->setFrameEnd(100);
  }
}

TEST_F(TopCommandsTest, TheMotionBlurMenuSetsThePassesAndTheShutterFollows) {
  // The plug-in's window lacks these controls, so the standalone's has to be made before they are
  // used.
  remake(true);
  ASSERT_NE(window->MotionBlurMenu(), nullptr);
  const struct {
    const char* what;
    int start;
    long item;
    bool ok;
    int typed;
    int passes;
    long shown;
    bool shutterOn;
  } cases[] = {
      {"eight passes", 1, 8, true, 0, 8, 8, true},
      {"off", 8, 1, true, 0, 1, 1, false},
      {"custom, one of the menu's", 1, W::kCustomPasses, true, 12, 12, 12, true},
      {"custom, another count", 1, W::kCustomPasses, true, 5, 5, W::kCustomPasses, true},
      {"custom, cancelled", 5, W::kCustomPasses, false, 7, 5, W::kCustomPasses, true},
  };
  for (const auto& c : cases) {
    VeskUndoClear(timed.get());
    tracks().SetMotionBlurPasses(c.start);
    const int before = c.start;
    window->MotionBlurMenu()->SelectItemByID(c.item);
    prompted->answerOK = c.ok;
    prompted->passes = c.typed;
    // Reset, so that a prompt from an earlier case cannot pass for one in this case.
    prompted->askedPasses = -1;
    send(W::kMotionBlurMenuID, c.item);
    EXPECT_EQ(tracks().GetMotionBlurPasses(), c.passes) << c.what;
    if (c.item == W::kCustomPasses) {
      // The prompt has to open with the count in force before the choice.
      EXPECT_EQ(prompted->askedPasses, before) << c.what;
    }
    if (c.item == W::kCustomPasses && c.ok) {
      EXPECT_EQ(window->MotionBlurMenu()->CurrentID(), c.shown) << c.what;
    }
    EXPECT_EQ(window->ShutterSlider()->IsDisabled(), !c.shutterOn) << c.what;
    // Holds for the cancelled prompt too, so the step is recorded whatever the answer. It comes
    // last because it undoes the change checked above.
    EXPECT_EQ(lastStepKind(), "timing") << c.what;
  }
}

TEST_F(TopCommandsTest, TheShutterSliderSetsTheAngleExceptWhenADragBegins) {
  remake(true);
  tracks().SetMotionBlurShutter(180);
  window->ShutterSlider()->SetValue(90);
  // The message -12345 marks the beginning of a drag: the step is recorded while the angle is
  // still 180, and the slider's 90 is not taken yet.
  send(W::kShutterID, -12345);
  EXPECT_DOUBLE_EQ(tracks().GetMotionBlurShutter(), 180);
  EXPECT_EQ(lastStepKind(), "timing");
  VeskUndoClear(timed.get());
  window->ShutterSlider()->SetValue(90);
  send(W::kShutterID, 0);
  EXPECT_DOUBLE_EQ(tracks().GetMotionBlurShutter(), 90);
  EXPECT_EQ(lastStepKind(), "timing");
}

TEST_F(TopCommandsTest, ACustomFrameRateIsAtLeastOneAndSelectsAListedRateWhenClose) {
  remake(true);
  // Rates below 1, negative ones included, are raised to 1. 29.975 is close enough to select the
  // listed 29.97 item and show its title, yet the rate stays as typed. 12.5 matches nothing
  // listed, so the custom item is selected and the title is built from the rate.
  const struct {
    double typed;
    double rate;
    long item;
    const char* title;
  } cases[] = {
      {0.5, 1.0, 10065, "1.00 FPS"},    {29.975, 29.975, 10063, "29.97 FPS"}, {24, 24, 10061, "24 FPS"},
      {12.5, 12.5, 10065, "12.50 FPS"}, {-3, 1.0, 10065, "1.00 FPS"},
  };
  for (const auto& c : cases) {
    tracks().SetFrameRate(30);
    prompted->fps = c.typed;
    prompted->askedFps = -1;
    send(W::kFrameRateMenuID, 10065);
    EXPECT_DOUBLE_EQ(prompted->askedFps, 30) << c.typed;
    EXPECT_NEAR(tracks().GetFrameRate(), c.rate, 1e-4) << c.typed;
    EXPECT_NEAR(ruler()->GetFPS(), c.rate, 1e-4) << c.typed;
    long rate = 0;
    // The menu holds two choices at once: the rate's item is written through the pointer, and the
    // display's item is the return value, as the next test reads it.
    window->FrameRateMenu()->GetItemSelected(&rate);
    EXPECT_EQ(rate, c.item) << c.typed;
    EXPECT_STREQ(window->FrameRateMenu()->Title(), c.title);
  }
}

TEST_F(TopCommandsTest, ANewFrameRateScalesTheSegmentsRangeAndWorkArea) {
  remake(true);
  const int row = addRow("P0-29 T30-59 P60-89");
  tracks().SetFrameRate(30);
  tracks().SetDisplayAsFrames(true);
  tracks().SetWorkFrameStart(30);
  tracks().SetWorkFrameEnd(90);
  // The fields, the scene and the ruler are all brought to 0..90, so the scaling starts from one
  // range whichever of them the command reads.
  window->StartField()->SetInt(0);
  window->DurationField()->SetInt(90);
  timing()->setFrameEnd(90);
  ruler()->SetFrameEnd(90);
  // Going from 30 to 24 scales by 0.8. The last frames 29, 59 and 89 give 23.2, 47.2 and 71.2,
  // rounded to 23, 47 and 71, and the starts 30 and 60 give 24 and 48, so the segments still meet
  // without a gap.
  send(W::kFrameRateMenuID, 10061);
  EXPECT_DOUBLE_EQ(tracks().GetFrameRate(), 24);
  EXPECT_EQ(laneText(row), "P0-23 T24-47 P48-71") << "each end times 0.8, rounded";
  EXPECT_EQ(tracks().GetFrameStart(), 0);
  EXPECT_EQ(tracks().GetFrameEnd(), 72);
  EXPECT_EQ(window->DurationField()->Text(), "72");
  // The work area scales by the same factor, 30 to 24 and 90 to 72, and the ruler's copy below has
  // to match.
  EXPECT_EQ(tracks().GetWorkFrameStart(), 24);
  EXPECT_EQ(tracks().GetWorkFrameEnd(), 72);
  EXPECT_EQ(ruler()->GetWorkspaceStart(), 24);
  EXPECT_EQ(ruler()->GetWorkspaceEnd(), 72);
  EXPECT_DOUBLE_EQ(ruler()->GetFPS(), 24);
  EXPECT_STREQ(window->FrameRateMenu()->Title(), "24 FPS");

  // The display alone changes nothing else.
  send(W::kFrameRateMenuID, 10058);
  EXPECT_FALSE(tracks().GetDisplayAsFrames());
  EXPECT_FALSE(ruler()->GetDisplayAsFrames());
  EXPECT_DOUBLE_EQ(tracks().GetFrameRate(), 24);
  EXPECT_EQ(laneText(row), "P0-23 T24-47 P48-71");
  char text[64];
  tracks().FramesToTimecode(72, text, true);
  EXPECT_EQ(window->DurationField()->Text(), text);
  EXPECT_EQ(window->FrameRateMenu()->GetItemSelected(nullptr), 10058);
  // Switching back to frames brings the plain number back, which shows that nothing was lost or
  // rounded in between.
  send(W::kFrameRateMenuID, 10059);
  EXPECT_TRUE(tracks().GetDisplayAsFrames());
  EXPECT_EQ(window->DurationField()->Text(), "72");
  EXPECT_EQ(tracks().GetFrameEnd(), 72);
}

}  // namespace
