// The animation window's own frame: the top bar and the segment pane as
// built, the standalone's extra controls, the keys, the space-bar tap, the
// command dispatch to the five groups, the layout for the window's size and
// the values loaded from the scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "animation/AnimTrackSegment.h"
#include "app/TorvaOptionsWindow.h"
#include "app/scenemanager/TorvaSceneManager.h"
#include "platform/toolbox/EventManager.h"
#include "render/driver/TorvaRenderer.h"
#include "platform/quickdraw/Regions.h"
#include "platform/toolbox/HeadlessScreen.h"
#include "platform/toolbox/Windows.h"
#include "tests/app/tracks/TrackTestSupport.h"
#include "ui/animation/TorvaAnimPane.h"
#include "ui/animation/TorvaAnimWindow.h"
#include "ui/animation/TorvaAnimWindowLink.h"
#include "ui/animation/TorvaMultiTrackControl.h"
#include "ui/animation/TorvaTrackControl.h"
#include "ui/animation/qrTimeline.h"
#include "ui/toolkit/qrButton.h"
#include "ui/toolkit/qrCaption.h"
#include "ui/toolkit/qrCheckbox.h"
#include "ui/toolkit/qrEditField.h"
#include "ui/toolkit/qrEvent.h"
#include "ui/toolkit/qrMenu.h"
#include "ui/toolkit/qrPictureButton.h"
#include "ui/toolkit/qrSlider.h"

namespace {

// Records which command group each command reached.
class RecordingAnimWindow : public TorvaAnimWindow {
 public:
  using TorvaAnimWindow::TorvaAnimWindow;
  // note returns false, so the real handler still runs and top commands take effect. The other
  // four overrides stop at the note: their commands are recorded but change nothing in the window.
  bool OnCommandTopEvents(qrEvent& e) override { return note("top", e) || TorvaAnimWindow::OnCommandTopEvents(e); }
  bool OnCommandPoseEvents(qrEvent& e) override { return note("pose", e); }
  bool OnCommandTransEvents(qrEvent& e) override { return note("trans", e); }
  bool OnCommandEasyEvents(qrEvent& e) override { return note("easy", e); }
  bool OnCommandCamEvents(qrEvent& e) override { return note("cam", e); }
  std::vector<std::string> groups;

 private:
  // An entry reads "group sender message", so a tap on the space bar shows up as "top 10085 0".
  // The tests compare these strings exactly, so the format can't change on its own.
  bool note(const char* group, const qrEvent& e) {
    groups.push_back(std::string(group) + " " + std::to_string(e.m_SenderID) + " " + std::to_string(e.m_Message));
    return false;
  }
};

// A window that records the commands its children hand on.
class ParentWindow : public qrWindow {
 public:
  explicit ParentWindow(qrRect& rect) : qrWindow(rect, nullptr, "parent", false) { DoWindowCreate(); }
  // Claims to have handled the command. The animation window still answers false after passing one
  // on, as the dispatch test checks.
  bool OnCommand(qrEvent& e) override {
    received.push_back(e.m_SenderID);
    return true;
  }
  std::vector<long> received;
};

// What the animation window hands to the Set-Up window.
class OptionsWindowSpy : public TorvaOptionsWindow {
 public:
  // Replaces the real handling, so a key is recorded and nothing else follows from it.
  bool AnimWindowKeyDown(qrEvent& e) override {
    keys.push_back(e.m_Key);
    return false;
  }
  bool AnimWindowDestroyed(qrEvent&) override {
    ++closed;
    return false;
  }
  std::vector<long> keys;
  int closed = 0;
};

// Differs from the plain application in its deliverable alone, which is what makes the window
// build its blur, shutter and frame rate controls.
class StandaloneApp : public TorvaApp {
 public:
  eDeliverable Deliverable() const override { return eDeliverable::kStandalone; }
};

// GetWindowRect fills a rectangle passed to it. Returning it instead lets the tables compare a
// position in one expression.
qrRect rectOf(qrWindow* w) {
  qrRect r;
  w->GetWindowRect(r);
  return r;
}

// Writes left, top, width and height, so the rectangle 10, 40, 960, 442 becomes "10,40 950x402". A
// failed comparison then prints both places in readable form.
std::string describe(const qrRect& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.Width()) + "x" +
         std::to_string(r.Height());
}

// A test opens the window itself, after preparing the scene, because some settings are read while
// the window is built. The key and command helpers call the handlers directly with a built event,
// so no real input or event loop is involved.
class AnimFrameTest : public tracktest::TrackTest {
 protected:
  void SetUp() override {
    // This state belongs to qrEvent as a whole, not to a window, so it would carry over between
    // tests. It is cleared before the set-up and again after the teardown.
    qrEvent::ResetDispatcherState();
    TrackTest::SetUp();
    app.SetQuiet(true);
    // The range 0 to 100 is what the arrow key test runs into at both ends.
    timing()->setFrameStart(0);
    timing()->setFrameEnd(100);
  }
  void TearDown() override {
    window.reset();
    app.optionsWindow = nullptr;
    // The test's own application becomes current again before the standalone one is destroyed, so
    // the current application is never a deleted object.
    SetApp(&app);
    standalone.reset();
    // scenes() lends the manager a scene that the test owns. The pointer is taken back before the
    // base class tears its own things down.
    if (TorvaSceneManager* manager = app.GetSceneManager()) manager->scene = nullptr;
    TrackTest::TearDown();
    qrEvent::ResetDispatcherState();
  }
  void open(qrWindow* parent = nullptr, int width = 950) {
    // The rectangle takes edges, not sizes: with the default width it runs from 10 to 960 and from
    // 40 to 442, a window of 950 by 402.
    qrRect frame(10, 40, 10 + width, 40 + 402);
    // The window is given app's track manager even when the standalone application is current, so
    // tracks() reaches the same data in both kinds of test.
    window = std::make_unique<RecordingAnimWindow>(frame, parent, "Animation", 10, 40, app.trackManager);
    // Drops what building the window logged, so tests see just what they cause.
    window->log.clear();
  }
  // The standalone application is current while its window is made and used.
  void openStandalone(int width = 950) {
    standalone = std::make_unique<StandaloneApp>();
    standalone->SetScene(timed.get());
    SetApp(standalone.get());
    open(nullptr, width);
  }
  // The modifiers are set by hand on the event, since no keyboard state stands behind it.
  void key(long code, bool command, bool shift = false) {
    qrEvent e(window.get(), nullptr, Point{0, 0}, code, eEventKeyDown);
    e.m_Key = code;
    e.m_CommandDown = command;
    e.m_ShiftDown = shift;
    window->OnKeyDown(e);
  }
  void keyUp(long code) {
    qrEvent e(window.get(), nullptr, Point{0, 0}, code, eEventKeyDown);
    e.m_Key = code;
    window->OnKeyUp(e);
  }
  // The application's scene manager, made over the test's scene when it
  // has none; the scene stays the test's.
  TorvaSceneManager* scenes() {
    if (!app.GetSceneManager()) {
      app.AdoptSceneManager(new TorvaSceneManager);
      app.GetSceneManager()->scene = timed.get();
    }
    return app.GetSceneManager();
  }
  // Returns the window's own answer, which tells a test whether the command was reported as
  // handled.
  bool command(long id, long message) {
    qrEvent e(window.get(), nullptr, Point{0, 0}, 0, eEventCommand);
    e.m_SenderID = id;
    e.m_Message = message;
    return window->OnCommand(e);
  }

  // The height of 800 is what the window position test measures against. Members are destroyed in
  // reverse order, so the screen declared first outlives the window.
  platform::HeadlessScreen screen{1280, 800};
  std::unique_ptr<StandaloneApp> standalone;
  std::unique_ptr<RecordingAnimWindow> window;
};

// Positions are relative to the control's parent: the caption at 8,6 lies inside the segment pane,
// which itself starts at 0,177. An ID of 0 in the table means that the ID isn't checked.
TEST_F(AnimFrameTest, ThePlugInWindowStartsWithItsTopBarAndTheSegmentPaneAlone) {
  open();
  char name[64];
  window->GetWinTypeName(name);
  EXPECT_STREQ(name, "TorvaAnimWindow");
  EXPECT_TRUE(window->IsHidden()) << "shown by its owner";
  long x = 0, y = 0;
  window->GetWindowPos(&x, &y);
  EXPECT_EQ(x, 10);
  EXPECT_EQ(y, 40);

  // W = 950.
  const struct {
    qrWindow* control;
    qrWindow* parent;
    long id;
    const char* where;
  } controls[] = {
      {window->EasyRadio(), window.get(), 10055, "15,7 43x15"},
      {window->AdvancedRadio(), window.get(), 10056, "79,7 65x15"},
      {window->TrackMenu(), window.get(), 10029, "10,39 130x17"},
      {window->ObjectAnimMenu(), window.get(), 10260, "200,7 160x25"},
      {window->ObjectTryButton(), window.get(), 10261, "370,7 35x25"},
      {window->CameraAnimMenu(), window.get(), 10262, "429,7 160x25"},
      {window->CameraTryButton(), window.get(), 10263, "599,7 35x25"},
      {window->StartCaption(), window.get(), 0, "630,39 23x12"},
      {window->StartField(), window.get(), 10076, "660,37 60x17"},
      {window->DurationCaption(), window.get(), 0, "732,39 40x12"},
      {window->DurationField(), window.get(), 10077, "776,37 60x17"},
      {window->GetMultiTrack(), window.get(), 0, "0,68 951x109"},
      {window->SegmentPane(), window.get(), 0, "0,177 950x225"},
      {window->SegmentCaption(), window->SegmentPane(), 0, "8,6 85x45"},
      {window->SegStartField(), window->SegmentPane(), 10067, "11,77 77x17"},
      {window->SegEndField(), window->SegmentPane(), 10069, "11,116 77x17"},
      {window->ResetTweaksButton(), window->SegmentPane(), 10071, "8,154 84x17"},
      {window->ResetPoseButton(), window->SegmentPane(), 10072, "8,176 84x17"},
      {window->ResetAllButton(), window->SegmentPane(), 10074, "8,198 84x17"},
      {window->ResetTransButton(), window->SegmentPane(), 10073, "8,176 84x17"},
  };
  // ASSERT_NE comes first because the lines after it use the pointer.
  for (const auto& c : controls) {
    ASSERT_NE(c.control, nullptr) << c.where;
    EXPECT_EQ(c.control->GetParentWindow(), c.parent) << c.where;
    if (c.id) {
      EXPECT_EQ(c.control->GetCommandID(), c.id) << c.where;
    }
    EXPECT_EQ(describe(rectOf(c.control)), c.where);
  }
  EXPECT_EQ(window->GetTrackArea(), window->GetMultiTrack());
  EXPECT_EQ(app.trackManager.GetTrackUI(), window->GetMultiTrack()) << "the manager works on it";

  EXPECT_TRUE(window->EasyRadio()->IsCheckOn());
  EXPECT_FALSE(window->AdvancedRadio()->IsCheckOn());
  EXPECT_EQ(window->StartField()->Text(), "0");
  EXPECT_EQ(window->DurationField()->Text(), "300");
  EXPECT_TRUE(window->DurationField()->IsDisabled());
  EXPECT_EQ(window->TabControlCount(), 1) << "Start alone: Tab skips Duration";
  EXPECT_EQ(window->SegStartField()->Text(), "0");
  EXPECT_EQ(window->SegEndField()->Text(), "50");
  EXPECT_EQ(window->SegmentPane()->TabControlCount(), 2);
  EXPECT_STREQ(window->SegmentCaption()->GetWindowName(), "Segment\rTime");
  EXPECT_STREQ(window->ObjectTryButton()->GetWindowName(), "TRY");
  window->ShowWindow();
  EXPECT_FALSE(window->SegmentPane()->IsHidden()) << "shown with the window";

  // The accessors for the standalone's controls exist here too but return null, so code shared by
  // both kinds of window has to check them before use.
  EXPECT_EQ(window->MotionBlurMenu(), nullptr);
  EXPECT_EQ(window->ShutterSlider(), nullptr);
  EXPECT_EQ(window->FrameRateMenu(), nullptr);
  EXPECT_FALSE(window->AmIPlaying());
  EXPECT_FALSE(window->AmIPlayingWorkspace());
  EXPECT_FALSE(window->AmIInteracting());
  EXPECT_FALSE(window->HaveITwirled());
  window->IHaveTwirled();
  EXPECT_TRUE(window->HaveITwirled());
}

// Both menus hold their own commands plus five more entries, two dividers and three sub menus: 4 +
// 5 gives 9 for objects and 2 + 5 gives 7 for cameras.
TEST_F(AnimFrameTest, ThePresetMenusCarryTheirCommandsAndEmptySubMenus) {
  open();
  const struct {
    qrMenu* menu;
    const char* title;
    std::vector<std::pair<long, std::string>> items;
  } menus[] = {
      {window->ObjectAnimMenu(),
       "Object Animations",
       {{10047, "Add Object Pose"},
        {10051, "Set As Starting Position"},
        {10052, "Reverse Arch Direction"},
        {10270, "Save Preset..."}}},
      {window->CameraAnimMenu(), "Camera Animations", {{10047, "Add Camera Pose"}, {10270, "Save Preset..."}}},
  };
  for (const auto& m : menus) {
    EXPECT_STREQ(m.menu->Title(), m.title);
    EXPECT_EQ(m.menu->ItemCount(), static_cast<long>(m.items.size()) + 5) << m.title << ": two dividers, three subs";
    for (const auto& [id, text] : m.items) {
      // Cleared for each item, so text left by an earlier lookup can't pass for this one.
      char out[256] = "";
      ASSERT_EQ(m.menu->GetItemTextByID(id, out), 1) << id;
      EXPECT_EQ(std::string(out), text);
    }
    // The sub menus are the three entries just before the last one. With nine items the last index
    // is 8 and they sit at 5, 6 and 7; with seven they sit at 3, 4 and 5.
    const long last = m.menu->ItemCount() - 1;
    for (long i = last - 3; i < last; ++i) ASSERT_NE(m.menu->SubMenuAt(i), nullptr) << m.title;
    // The three are told apart by position alone, so their order in the menu is part of what is
    // checked.
    EXPECT_EQ(m.menu->SubMenuAt(last - 3)->ItemCount(), 0) << "Rename Preset...";
    EXPECT_EQ(m.menu->SubMenuAt(last - 2)->ItemCount(), 0) << "Delete Preset";
    EXPECT_EQ(m.menu->SubMenuAt(last - 1)->ItemCount(), 0) << "Append Preset";
    EXPECT_FALSE(m.menu->GetMarkLastSelectedSubMenu());
  }
}

TEST_F(AnimFrameTest, TheAdvancedSettingSwitchesOnTheAdvancedRadio) {
  // Has to come before open(), because the radios take this setting while the window is built.
  scenes()->SetIsAnimAdvanced(true);
  open();
  EXPECT_TRUE(window->AdvancedRadio()->IsCheckOn());
  EXPECT_FALSE(window->EasyRadio()->IsCheckOn());
}

// These controls keep their distance from the right edge: the start field is at the width less
// 290, so 710 at 1000 wide and 660 at the default 950. A width other than the default shows that
// the positions follow it.
TEST_F(AnimFrameTest, TheStandaloneHasItsBlurShutterAndRateControlsAndTabsToDuration) {
  openStandalone(1000);
  const struct {
    qrWindow* control;
    long id;
    const char* where;
  } controls[] = {
      {window->MotionBlurMenu(), 10012, "702,7 150x17"},
      {window->ShutterSlider(), 10013, "862,4 140x28"},
      {window->FrameRateMenu(), 10057, "900,37 75x17"},
      {window->StartField(), 10076, "710,37 60x17"},
  };
  for (const auto& c : controls) {
    ASSERT_NE(c.control, nullptr) << c.where;
    EXPECT_EQ(c.control->GetCommandID(), c.id);
    EXPECT_EQ(describe(rectOf(c.control)), c.where);
  }
  // The slider is disabled while blur is off but already holds its value of 180, ready for when
  // blur is turned on.
  EXPECT_TRUE(window->ShutterSlider()->IsDisabled());
  EXPECT_DOUBLE_EQ(window->ShutterSlider()->GetValue(), 180);
  EXPECT_STREQ(window->MotionBlurMenu()->Title(), "Motion Blur Off");
  EXPECT_EQ(window->MotionBlurMenu()->ItemCount(), 7);
  char out[256] = "";
  // The item IDs in this menu are the numbers of passes themselves, so 12 finds the entry for 12
  // passes. -1 stands for a custom number.
  ASSERT_EQ(window->MotionBlurMenu()->GetItemTextByID(12, out), 1);
  EXPECT_STREQ(out, "Motion Blur - 12 Passes");
  ASSERT_EQ(window->MotionBlurMenu()->GetItemTextByID(-1, out), 1);
  EXPECT_STREQ(out, "Custom Motion Blur...");

  qrMenu* rates = window->FrameRateMenu();
  long rate = 0;
  // The menu carries two choices at once. The return value is the item for time code or frames,
  // and the rate comes back through the pointer.
  EXPECT_EQ(rates->GetItemSelected(&rate), 10058) << "Show Time Code";
  EXPECT_EQ(rate, 10064) << "30 FPS";

  EXPECT_FALSE(window->DurationField()->IsDisabled());
  EXPECT_EQ(window->TabControlCount(), 2);
  window->ShowWindow();
  // Start must have the focus first, since Tab moves on from the field that has it.
  window->StartField()->Activate(true);
  // Tab doesn't reach the window as a key. The field reports it as a command with its own ID and
  // the tab message.
  qrEvent tab(window->StartField(), nullptr, Point{0, 0}, 0, eEventCommand);
  tab.m_SenderID = TorvaAnimWindow::kStartID;
  tab.m_Message = qrControl::eMsgTab;
  EXPECT_TRUE(window->OnCommand(tab));
  EXPECT_EQ(window->GetFocusWindow(), window->DurationField());
}

// Codes 29 and 31 step forward, 28 and 30 step back, and Shift makes the step ten. Steps stop at
// the range's ends: 95 + 10 gives 100 and 3 - 10 gives 0. Code 1 goes to the range's start at 0,
// or with Shift to the work area's start at 20.
TEST_F(AnimFrameTest, CommandArrowsStepTheFrameInsideTheRangeAndHomeGoesToItsStart) {
  open();
  tracks().SetWorkFrameStart(20);
  const struct {
    int from;
    long key;
    bool shift;
    int to;
  } cases[] = {
      {50, 29, false, 51}, {50, 31, false, 51}, {50, 29, true, 60}, {100, 29, false, 100},
      {95, 31, true, 100}, {50, 28, false, 49}, {50, 30, true, 40}, {0, 28, false, 0},
      {3, 28, true, 0},    {50, 1, false, 0},   {50, 1, true, 20},
  };
  for (const auto& c : cases) {
    window->SetFrame(c.from, false);
    // Makes sure the starting frame took effect, otherwise a case that expects no movement could
    // pass by accident.
    ASSERT_EQ(tracks().GetCurrFrame(), c.from);
    // The arrows need the Command key and code 1 doesn't, hence the test on the key here.
    key(c.key, c.key != 1, c.shift);
    EXPECT_EQ(tracks().GetCurrFrame(), c.to) << c.from << " key " << c.key << (c.shift ? " shift" : "");
    EXPECT_EQ(window->GetTimeMarker(), c.to);
  }
}

// The plain arrows and the two delete codes, 8 and 127, are consumed: they neither act nor travel
// on to the Set-Up window. A key the window has no use for is handed on, with or without Command.
TEST_F(AnimFrameTest, PlainArrowsAndDeleteWithoutASelectedSegmentDoNothingAndOtherKeysGoToTheSetUpWindow) {
  OptionsWindowSpy setup;
  app.optionsWindow = &setup;
  open();
  window->SetFrame(40, false);
  window->log.clear();
  for (long code : {28L, 29L, 30L, 31L, 8L, 127L}) key(code, false);
  EXPECT_EQ(tracks().GetCurrFrame(), 40);
  EXPECT_TRUE(window->log.empty());
  EXPECT_TRUE(setup.keys.empty());
  key('t', false);
  key('z', true);
  EXPECT_EQ(setup.keys, (std::vector<long>{'t', 'z'}));

  qrEvent close(window.get(), nullptr, Point{0, 0}, 0, eEventCommand);
  // OnDestroy is called directly and the window object stays alive, so the test can go on to check
  // what the Set-Up window was told.
  EXPECT_FALSE(window->OnDestroy(close));
  EXPECT_EQ(setup.closed, 1) << "closing acts as closing the Set-Up window";
}

// The tap sends the button command that fits the current state, and the same command both starts
// and stops playing. While the frame range plays it therefore has to send 10080, because 10085
// would start the work area instead of stopping.
TEST_F(AnimFrameTest, ASpaceTapPlaysTheWorkAreaOrTheRangeThatPlaysAndAHeldSpaceDoesNothing) {
  open();
  // Down, then up after the ticks; the command the tap sent comes first.
  auto space = [&](uint32_t ticks) {
    window->groups.clear();
    key(' ', false);
    uint32_t now = 0;
    // Delay counts in ticks of a sixtieth of a second, so 2 is a quick tap and 15 is a quarter of
    // a second.
    if (ticks) Delay(ticks, &now);
    keyUp(' ');
    // Just the first entry is returned, because starting to play sends more commands after it. An
    // empty string means that the key-up sent nothing.
    return window->groups.empty() ? std::string() : window->groups.front();
  };
  EXPECT_EQ(space(2), "top 10085 0") << "nothing playing";
  EXPECT_TRUE(window->AmIPlaying());
  EXPECT_TRUE(window->AmIPlayingWorkspace());
  EXPECT_EQ(space(0), "top 10085 0") << "the work area plays";
  EXPECT_FALSE(window->AmIPlaying()) << "a second tap stops it";
  window->PlayCommand(TorvaAnimWindow::kPlay);
  EXPECT_EQ(space(0), "top 10080 0") << "the frame range plays";
  EXPECT_FALSE(window->AmIPlaying());
  window->PlayCommand(TorvaAnimWindow::kPlay);
  // Still playing the frame range underneath, but a paused window takes the tap as a start. After
  // the pause is lifted, the work area is what plays.
  window->PauseDuringInteraction();
  EXPECT_EQ(space(0), "top 10085 0") << "paused counts as not playing";
  window->UnPauseDuringInteraction();
  EXPECT_TRUE(window->AmIPlayingWorkspace()) << "the work area plays now";
  // Stops before the next check, so playing doesn't add commands to the list that is expected to
  // stay empty.
  window->StopPlaying();
  space(15);
  EXPECT_TRUE(window->groups.empty()) << "held a quarter second";
  // A second key-down while held keeps the first tick.
  window->groups.clear();
  key(' ', false);
  uint32_t now = 0;
  Delay(10, &now);
  // Twenty ticks pass after the first key-down but ten after this one. If a repeated key-down
  // restarted the count, the hold would look shorter than it was.
  key(' ', false);
  Delay(10, &now);
  keyUp(' ');
  EXPECT_TRUE(window->groups.empty());
  // Releasing a different key must not be taken for the end of a space tap.
  keyUp('a');
  EXPECT_TRUE(window->groups.empty());
}

// The step buttons move by one frame and stop at the range: from 5 a step back gives 4, while from
// 0 it stays at 0. The first frame of 3 shows that going to the start uses the scene's range and
// not zero.
TEST_F(AnimFrameTest, TheGoToAndStepButtonsMoveTheMarkerAlongTheRuler) {
  open();
  qrTimeline* ruler = window->GetMultiTrack()->GetTimeline();
  // The ruler's range is the scene's: each move of the marker sizes the
  // bars from the scene's timing, the ruler's with it.
  const struct {
    int first;
    int from;
    long button;
    int to;
  } cases[] = {
      {3, 5, TorvaAnimWindow::kGoToStart, 3}, {3, 5, TorvaAnimWindow::kStepBack, 4},
      {0, 0, TorvaAnimWindow::kStepBack, 0},  {3, 5, TorvaAnimWindow::kStepForward, 6},
      {3, 5, TorvaAnimWindow::kGoToEnd, 40},
  };
  for (const auto& c : cases) {
    timing()->setFrameStart(c.first);
    timing()->setFrameEnd(40);
    // The ruler is set as well as the scene, so both agree from the start and not just after the
    // first move of the marker.
    ruler->SetFrameStart(c.first);
    ruler->SetFrameEnd(40);
    window->SetFrame(c.from, false);
    command(c.button, 0);
    EXPECT_EQ(ruler->GetValue(), c.to) << c.button << " from " << c.from;
    EXPECT_EQ(tracks().GetCurrFrame(), c.to) << "the scene follows";
  }
}

// Commands are grouped by layout, not by neighbouring IDs: the ease sliders 10137, 10138 and 10139
// go to trans, easy and cam in turn. An ID that belongs to no group goes to the parent window.
TEST_F(AnimFrameTest, CommandsGoToTheirGroupAndOthersToTheParentUnlessADragReportsThem) {
  qrRect outer(0, 0, 1000, 500);
  ParentWindow parent(outer);
  open(&parent);
  const struct {
    long id;
    const char* group;
  } cases[] = {
      {10001, "top"},   {10012, "top"},   {10017, "top"},   {10023, "top"},   {10055, "top"},   {10067, "top"},
      {10070, "top"},   {10075, "top"},   {10085, "top"},   {10263, "top"},   {10071, "pose"},  {10072, "pose"},
      {10088, "pose"},  {10202, "pose"},  {10216, "pose"},  {10250, "pose"},  {10267, "pose"},  {10073, "trans"},
      {10103, "trans"}, {10127, "trans"}, {10137, "trans"}, {10160, "trans"}, {10269, "trans"}, {10105, "easy"},
      {10138, "easy"},  {10222, "easy"},  {10227, "easy"},  {10118, "cam"},   {10121, "cam"},   {10139, "cam"},
      {10141, "cam"},
  };
  for (const auto& c : cases) {
    window->groups.clear();
    // The message 3 is arbitrary and is expected back in the entry, which shows that the event
    // reaches the group unchanged.
    command(c.id, 3);
    // Playing the work area goes on to move the time marker (10017).
    ASSERT_FALSE(window->groups.empty());
    EXPECT_EQ(window->groups.front(), std::string(c.group) + " " + std::to_string(c.id) + " 3");
    // Some of these commands start playback, which would change the state the next case begins in.
    window->StopPlaying();
  }
  EXPECT_TRUE(parent.received.empty());

  window->groups.clear();
  // These IDs fall in the gaps between the groups. The answer is false even though the parent
  // returns true, so a caller can't learn from it that the parent took the command.
  for (long id : {10000L, 10018L, 10027L, 10060L, 10086L, 10142L, 10264L}) EXPECT_FALSE(command(id, 0)) << id;
  EXPECT_TRUE(window->groups.empty());
  EXPECT_EQ(parent.received, (std::vector<long>{10000, 10018, 10027, 10060, 10086, 10142, 10264}));
  parent.received.clear();
  // The same ID as in the list above but with the message -12345, which keeps the command from
  // being passed on.
  EXPECT_FALSE(command(10264, -12345));
  EXPECT_TRUE(parent.received.empty()) << "a drag's report is swallowed";
  // The parent is local to this test and is gone before TearDown runs, so its child has to be
  // destroyed here.
  window.reset();
}

// The track manager talks to the window through its editor link. Naming the tracks goes straight
// to the window's method and leaves the groups empty, while adding a transition sent the same way
// does arrive in the top group.
TEST_F(AnimFrameTest, TheTrackManagersOwnCommandsReachTheWindowWithoutTheDispatch) {
  open();
  TorvaAnimEditorLink* link = nullptr;
  ASSERT_NE(tracks().GetTrackUI(), nullptr);
  link = tracks().GetEditor();
  ASSERT_NE(link, nullptr);
  link->SendCommand(TorvaAnimWindow::kNamesToTracks, -1);
  EXPECT_EQ(window->log, (std::vector<std::string>{"NamesToTracks"}));
  EXPECT_TRUE(window->groups.empty());
  link->SendCommand(TorvaAnimWindow::kAddTransition, 0);
  EXPECT_EQ(window->groups, (std::vector<std::string>{"top 10048 0"}));
}

// Resizing is followed by SetupUI, which places the controls anew. Their distances from the right
// edge stay as built: the start field at 1200 - 290 is 910, and the frame rate menu at 1200 - 100
// is 1100.
TEST_F(AnimFrameTest, TheFramesFieldsFollowTheWindowsWidth) {
  openStandalone();
  window->ResizeWindow(1200, 402);
  window->SetupUI();
  const struct {
    qrWindow* control;
    const char* where;
  } cases[] = {
      {window->MotionBlurMenu(), "902,7 150x17"}, {window->ShutterSlider(), "1062,4 140x28"},
      {window->FrameRateMenu(), "1100,37 75x17"}, {window->StartCaption(), "880,39 23x15"},
      {window->StartField(), "910,37 60x17"},     {window->DurationCaption(), "982,39 40x15"},
      {window->DurationField(), "1026,37 60x17"},
  };
  for (const auto& c : cases) EXPECT_EQ(describe(rectOf(c.control)), c.where);
}

// The ruler's seven values differ from one another, so a mix-up between range, work area and
// visible part fails. The duration field shows a length, not an end: 130 - 10 gives 120.
TEST_F(AnimFrameTest, SetupInterfaceLoadsTheRulerAndFieldsAndAlwaysEvaluates) {
  open();
  timing()->setFrameStart(10);
  timing()->setFrameEnd(130);
  tracks().SetWorkFrameStart(20);
  tracks().SetWorkFrameEnd(90);
  tracks().SetVisibleFrameStart(5);
  tracks().SetVisibleFrameEnd(140);
  tracks().SetCurrFrame(33);
  // The marker is set to the same frame as the scene, because the interface is evaluated at the
  // ruler's frame and would otherwise move the scene to it.
  window->SetTimeMarker(33);
  for (bool frames : {true, false}) {
    tracks().SetDisplayAsFrames(frames);
    window->log.clear();
    window->SetupInterface();
    qrTimeline* ruler = window->GetMultiTrack()->GetTimeline();
    EXPECT_EQ(ruler->GetValue(), 33);
    EXPECT_EQ(ruler->GetDisplayAsFrames(), frames);
    EXPECT_EQ(ruler->GetFrameStart(), 10);
    EXPECT_EQ(ruler->GetFrameEnd(), 130);
    EXPECT_EQ(ruler->GetWorkspaceStart(), 20);
    EXPECT_EQ(ruler->GetWorkspaceEnd(), 90);
    EXPECT_EQ(ruler->GetVisibleStart(), 5);
    EXPECT_EQ(ruler->GetVisibleEnd(), 140);
    char start[64], duration[64];
    // The expected time code comes from the track manager itself, so the test depends on the
    // fields using the same conversion and not on the notation.
    tracks().FramesToTimecode(10, start, true);
    tracks().FramesToTimecode(120, duration, true);
    EXPECT_EQ(window->StartField()->Text(), frames ? "10" : start);
    EXPECT_EQ(window->DurationField()->Text(), frames ? "120" : duration);
    EXPECT_EQ(tracks().GetCurrFrame(), 33) << "evaluated at the ruler's frame";
    // This entry shows that a frame was evaluated although the current frame stays at 33, so the
    // frame number alone wouldn't reveal it.
    EXPECT_NE(std::find(window->log.begin(), window->log.end(), "SetFrame -1"), window->log.end());
  }
  EXPECT_FALSE(window->CameraAnimMenu()->IsDisabled());

  // The paths button, where the window has one, follows the preview.
  qrRect place(514, 37, 550, 59);
  // The test makes this button itself as a child of the window. The window finds it by its ID, so
  // no accessor is needed.
  qrPictureButton paths(place, window.get(), TorvaAnimWindow::kShowPathsID);
  // Type 4 turns the button off and other types turn it on. Returning to 4 proves that it is also
  // switched off again.
  for (int type : {4, 2, 4}) {
    scenes()->GetRenderer()->SetPathDisplayType(type);
    window->SetupInterface();
    EXPECT_EQ(paths.IsButtonOn(), type != 4) << type;
  }

  // Set before the track is added, since the camera track is expected to come out with a lock of
  // 2, the state in which the camera menu and its TRY button are disabled.
  tracks().SetHasRemoteCamera(true);
  qrArrayClass<SceneMember*> none;
  ASSERT_EQ(tracks().AddTrack("Camera Track", none, AnimTrack::kCameraTrack, true, false, false, false), 0);
  ASSERT_EQ(track(0)->lock, 2);
  window->SetupInterface();
  EXPECT_TRUE(window->CameraAnimMenu()->IsDisabled());
  EXPECT_TRUE(window->CameraTryButton()->IsDisabled());
  // Clearing the lock must enable both controls again, so the window has to set their state on
  // each load and not just disable them.
  track(0)->lock = 0;
  window->SetupInterface();
  EXPECT_FALSE(window->CameraAnimMenu()->IsDisabled());
  EXPECT_FALSE(window->CameraTryButton()->IsDisabled());
}

// A rate or pass count without an item of its own falls to the custom one: 12.5 selects 10065 and
// is titled "12.50 FPS", and 5 or 2 passes select -1. A single pass means no blur, so the shutter
// is disabled but still loaded with 90.
TEST_F(AnimFrameTest, TheStandaloneLoadsItsRateBlurAndShutterFromTheScene) {
  openStandalone();
  const struct {
    double rate;
    bool frames;
    int passes;
    long rateItem;
    const char* title;
    long blurItem;
    bool shutterOn;
  } cases[] = {
      {15, true, 1, 10060, "15 FPS", 1, false},   {24, false, 4, 10061, "24 FPS", 4, true},
      {25, false, 16, 10062, "25 FPS", 16, true}, {29.975, true, 5, 10063, "29.97 FPS", -1, true},
      {30, false, 8, 10064, "30 FPS", 8, true},   {12.5, false, 2, 10065, "12.50 FPS", -1, true},
  };
  for (const auto& c : cases) {
    tracks().SetFrameRate(c.rate);
    tracks().SetDisplayAsFrames(c.frames);
    tracks().SetMotionBlurPasses(c.passes);
    tracks().SetMotionBlurShutter(90);
    // Leftover text is put in both fields to show that loading clears them when no segment is
    // selected.
    window->SegStartField()->SetText("7");
    window->SegEndField()->SetText("9");
    window->SetupInterface();
    long rate = 0;
    EXPECT_EQ(window->FrameRateMenu()->GetItemSelected(&rate), c.frames ? 10059 : 10058) << c.title;
    EXPECT_EQ(rate, c.rateItem) << c.title;
    EXPECT_STREQ(window->FrameRateMenu()->Title(), c.title);
    EXPECT_EQ(window->MotionBlurMenu()->CurrentID(), c.blurItem) << c.title;
    EXPECT_DOUBLE_EQ(window->ShutterSlider()->GetValue(), 90);
    EXPECT_EQ(window->ShutterSlider()->IsDisabled(), !c.shutterOn) << c.title;
    EXPECT_EQ(window->SegStartField()->Text(), "");
    EXPECT_EQ(window->SegEndField()->Text(), "");
  }
}

// The exact order of the commands is checked, including the layouts the window asks of itself.
// Changing how often it lays itself out therefore changes the expected lists.
TEST_F(AnimFrameTest, FittingToTheWindowSizesTheTrackAreaAndChoosesThePanes) {
  open();
  window->ResizeWindow(1100, 500);
  for (bool advanced : {false, true}) {
    // The other radio isn't touched, because the choice between the layouts is read from this one.
    advanced ? window->AdvancedRadio()->SetCheckOn() : window->AdvancedRadio()->SetCheckOff();
    window->groups.clear();
    window->SetupToCurrentWindowSize();
    // The track area then sizes itself to its rows.
    const qrRect area = rectOf(window->GetMultiTrack());
    EXPECT_EQ(area.left, 0);
    EXPECT_EQ(area.top, 68);
    EXPECT_EQ(area.Width(), 1100);
    // The track area's resize asks the window to lay itself out again first;
    // each layout moves the marker to where it is (10017), and the mode asks
    // for one more layout.
    EXPECT_EQ(window->groups,
              (std::vector<std::string>{"top 10023 1100", "top 10017 0", advanced ? "top 10056 0" : "top 10055 0",
                                        advanced ? "top 10023 -1" : "top 10023 0", "top 10017 0"}));
  }
  // This flag in the scene manager wins over the radio, which is switched off on the next line:
  // the commands are those of the advanced layout.
  scenes()->animWindowAdvancedRead = true;
  window->AdvancedRadio()->SetCheckOff();
  window->groups.clear();
  window->SetupToCurrentWindowSize();
  EXPECT_EQ(window->groups,
            (std::vector<std::string>{"top 10023 1100", "top 10017 0", "top 10056 0", "top 10023 -1", "top 10017 0"}))
      << "a loaded scene asks for it";
}

// The lowest place allowed is 393, where a window 402 high ends at 795 on the screen of 800. A
// window at 500 is brought up to 393 unless it has been twirled and isn't in the easy layout, in
// which case it may stay.
TEST_F(AnimFrameTest, TheWindowStaysOnTheScreenAndTheZoomBoxMovesItLeft) {
  open();
  // 402 high on an 800-pixel screen.
  const struct {
    int y;
    bool twirled;
    bool easy;
    long expectY;
  } cases[] = {
      {300, false, true, 300}, {393, false, true, 393}, {500, false, true, 393},
      {500, true, true, 393},  {500, true, false, 500},
  };
  for (const auto& c : cases) {
    window->MoveWindow(30, c.y);
    // Nothing here undoes the twirl, so the rows that need an untwirled window must come first in
    // the table.
    if (c.twirled) window->IHaveTwirled();
    c.easy ? window->EasyRadio()->SetCheckOn() : window->EasyRadio()->SetCheckOff();
    window->CheckWindowPosition();
    long x = 0, y = 0;
    window->GetWindowPos(&x, &y);
    EXPECT_EQ(x, 30);
    EXPECT_EQ(y, c.expectY) << c.y;
  }
  window->MoveWindow(30, 100);
  qrRect zoom;
  qrEvent e(window.get(), nullptr, Point{0, 0}, 0, eEventCommand);
  // The answer is false and zoom isn't looked at: the handler moves the window itself, to the left
  // edge and no further up than needed.
  EXPECT_FALSE(window->OnMaximize(e, zoom));
  long x = 0, y = 0;
  window->GetWindowPos(&x, &y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 100) << "its bottom already on the screen";
  // A window reaching below the screen comes up to end just inside it (the
  // track area's new size lays the window out for its one row first).
  window->MoveWindow(30, 700);
  EXPECT_FALSE(window->OnMaximize(e, zoom));
  Rect outer{}, desk{};
  // The structure region includes the window's frame. Its bottom, not that of the contents, has to
  // end one pixel above the bottom of the desktop.
  ASSERT_EQ(GetWindowBounds(window->GetPlatformWindow(), kWindowStructureRgn, &outer), 0);
  GetRegionBounds(GetGrayRgn(), &desk);
  window->GetWindowPos(&x, &y);
  EXPECT_EQ(x, 0);
  EXPECT_LT(y, 700);
  EXPECT_EQ(outer.bottom, desk.bottom - 1);
}

}  // namespace

namespace {

// Goes from no selection to one, so the fields are seen both empty and filled by the same call.
TEST_F(AnimFrameTest, TheSegmentFieldsShowTheFirstSelectedSegmentOrNothing) {
  open();
  ObjectP* box = object("Box");
  ASSERT_EQ(tracks().AddTrack("A", list({box}), AnimTrack::kObjectTrack, true, true, true, false), 0);
  TorvaTrackControl* lane = window->GetMultiTrack()->GetTrack(0);
  ASSERT_EQ(lane->GetNumSegments(), 1);
  // The end frame is read from the segment instead of being written into the test, so the check
  // doesn't depend on the length a new track is given.
  const int last = lane->GetTrack()->getSegment(0)->getFrameEnd();
  // Passing no segment clears the selection that adding the track may have left.
  lane->SelectSegment(nullptr, false, false);
  window->UpdateSegmentTimes();
  EXPECT_EQ(window->SegStartField()->Text(), "");
  EXPECT_EQ(window->SegEndField()->Text(), "");
  lane->SelectSegment(lane->GetSegmentControl(0), true, false);
  for (bool frames : {true, false}) {
    tracks().SetDisplayAsFrames(frames);
    window->UpdateSegmentTimes();
    char first[64], end[64];
    tracks().FramesToTimecode(0, first, true);
    tracks().FramesToTimecode(last, end, true);
    EXPECT_EQ(window->SegStartField()->Text(), frames ? "0" : first);
    EXPECT_EQ(window->SegEndField()->Text(), frames ? std::to_string(last) : std::string(end));
  }
}

// False means that no answer was given, and the caller's buffer or number must then be as it was.
// Callers can therefore fill in a default first and go on using it.
TEST_F(AnimFrameTest, PromptsLeaveTheirDefaultsWhenNothingCanBeAsked) {
  open();
  char name[121] = "Bounce";
  EXPECT_FALSE(window->GetGroupName(name));
  EXPECT_STREQ(name, "Bounce");
  EXPECT_FALSE(window->GetPresetName(name));
  EXPECT_STREQ(name, "Bounce");
  double fps = 12.5;
  EXPECT_FALSE(window->GetFps(&fps));
  EXPECT_DOUBLE_EQ(fps, 12.5);
}

}  // namespace
