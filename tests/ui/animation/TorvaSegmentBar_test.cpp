// Segment bars and lanes under the mouse and the keyboard, and what a lane
// paints: clicks and their undo steps, locked lanes, keys, grab zones, the
// marching ants, descriptions that do not fit, and the bars' colours.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <sstream>
#include <string>

#include "app/undo/VeskUndo.h"
#include "platform/quickdraw/GrafPort.h"
#include "platform/toolbox/EventManager.h"
#include "platform/toolbox/IdleTime.h"
#include "ui/toolkit/qrBrush.h"
#include "tests/ui/animation/LaneTestSupport.h"

namespace {

using lanetest::LaneTest;

// The animation window, noting every command it receives.
class CommandWindow : public TorvaAnimWindow {
 public:
  using TorvaAnimWindow::TorvaAnimWindow;
  // The entry goes into the log before the base class handles the command, so a test can find a
  // command whatever the window then does with it. The form is "Command", the sender's ID and the
  // message, as in "Command 10085 0".
  bool OnCommand(qrEvent& event) override {
    log.push_back("Command " + std::to_string(event.m_SenderID) + " " + std::to_string(event.m_Message));
    return TorvaAnimWindow::OnCommand(event);
  }
};

// QuickDraw colour components are 16 bits wide, so the high byte of each is kept: a red of 0xBBBB
// becomes 0xBB. The result is packed as 0xRRGGBB, the form in which pixel() results are compared.
uint32_t rgb(const qrColor& colour) {
  const RGBColor c = qrBrush(&colour).GetRGBColor();
  return (uint32_t(c.red >> 8) << 16) | (uint32_t(c.green >> 8) << 8) | uint32_t(c.blue >> 8);
}

class SegmentBarTest : public LaneTest {
 protected:
  void SetUp() override {
    LaneTest::SetUp();
    // The base fixture's window is destroyed before its replacement is built. Assigning straight
    // away would construct the second window while the first still existed.
    window.reset();
    qrRect frame(20, 40, 620, 340);
    window = std::make_unique<CommandWindow>(frame, "Animation", app.trackManager);
    window->ShowWindow();
    viewFrames(47);
    // Frame 95 lies well past the bars used here, so a marker still at 95 shows that a click left
    // it alone.
    park(95);
    // The tests compare undo depths before and after an action, so the stack needs room for each
    // new step to show up as a higher count.
    VeskUndoStacksize(timed.get(), 50);
  }

  // A row as addRow makes it, "!" marking the primary bar.
  int addMarkedRow(const std::string& spec) {
    // The mark is stripped before the row is built, since addRow gets only its own notation. "P0-9
    // P10-19*!" is passed on as "P0-9 P10-19*" with primary at 1. The "!" has to be the last
    // character of its word, and if several words carry one, the last wins.
    std::istringstream in(spec);
    std::string word, plain;
    int primary = -1;
    for (int i = 0; in >> word; ++i) {
      if (word.back() == '!') {
        primary = i;
        word.pop_back();
      }
      plain += (plain.empty() ? "" : " ") + word;
    }
    const int row = addRow(plain);
    // The bar has to exist before it can be made primary, so this follows addRow. Without a mark
    // the index stays -1 and no bar is touched.
    if (primary >= 0) bar(row, primary)->SetPrimarySelection(true);
    return row;
  }
  int undos() {
    int undo = 0, redo = 0;
    VeskUndoState(timed.get(), &undo, &redo);
    return undo;
  }
  // Compares whole lines, so "Command 10047 1" is not satisfied by the same command with another
  // message.
  bool logged(const std::string& line) {
    return std::find(window->log.begin(), window->log.end(), line) != window->log.end();
  }
  // The result is in the same coordinates as the bar's rectangle, not counted from the bar's left
  // edge. It is computed afresh on each call, so it follows a bar that has moved.
  long middle(TorvaTrackSegmentControl* target) {
    qrRect rect;
    target->GetWindowRect(rect);
    return (rect.Left() + rect.Right()) / 2;
  }
  // A press and release in the middle of the bar without a move.
  void click(TorvaTrackSegmentControl* target, bool shift = false, bool option = false) {
    // The middle keeps the press out of the grab zones at the bar's two edges. Both halves are
    // needed, because the undo step of a click is recorded at the release.
    qrEvent down = mouse(target, middle(target), shift, option);
    target->OnMouseDown(down);
    qrEvent up = mouse(target, middle(target), shift, option);
    target->OnMouseUp(up);
  }
  // Calls the key handler directly and returns its answer, so no keyboard focus is involved. The
  // constructor takes no key, hence the code and Shift are filled in afterwards.
  bool key(qrWindow* target, long code, bool shift = false) {
    qrEvent event(target, nullptr, Point{0, 0}, 0, eEventKeyDown);
    event.m_Key = code;
    event.m_ShiftDown = shift;
    return target->OnKeyDown(event);
  }
  // The window's pixel at the lane's point.
  uint32_t pixel(int row, long x, long y) {
    // The pixels belong to the window's port, so the lane's point is converted to window
    // coordinates first. What is read is the last drawing, so a test calls paint() after changing
    // state.
    qrPoint at(x, y);
    lane(row)->TranslatePointToNewCoords(at, window.get());
    return window->GetPlatformPort()->pixels.rgb(at.x(), at.y());
  }
  void paint(int row) {
    qrEvent event(lane(row), nullptr, Point{0, 0}, 0, eEventPlatform);
    lane(row)->OnPaint(event);
  }
  // Whether the lane's row y between the columns shows the colour.
  bool rowShows(int row, long y, long from, long to, uint32_t colour) {
    // Both end columns are included. One hit is enough, because a patterned edge or a stripe shows
    // its colour in some columns and not in others.
    for (long x = from; x <= to; ++x)
      if (pixel(row, x, y) == colour) return true;
    return false;
  }
};

TEST_F(SegmentBarTest, AClickSelectsByTheLaneRulesAndMovesTheMarkerToAPrimaryBar) {
  struct Case {
    const char* what;
    const char* before;
    int bar;
    bool shift;
    const char* after;
    int marker;
  } const cases[] = {
      {"a click selects only that bar", "P0-9* P10-19 P20-29", 1, false, "P0-9 P10-19*! P20-29", 10},
      {"Shift extends the run to an unselected bar", "P0-9*! P10-19 P20-29", 2, true, "P0-9*! P10-19* P20-29*", 95},
      {"Shift on a selected bar drops it", "P0-9*! P10-19* P20-29*", 1, true, "P0-9*! P10-19 P20-29", 95},
  };
  for (const Case& c : cases) {
    const int row = addMarkedRow(c.before);
    // Parked again for each case, since the plain click of the first one moves the marker to frame
    // 10, the start of the bar it makes primary.
    park(95);
    const int before = undos();
    click(bar(row, c.bar), c.shift);
    EXPECT_EQ(laneText(row), c.after) << c.what;
    EXPECT_EQ(window->GetTimeMarker(), c.marker) << c.what;
    EXPECT_EQ(undos(), before + 1) << c.what << ": one step, at the release";
    // Rows of earlier cases stay in the area, so their selection is cleared before the next row is
    // built.
    tracks().SelectSegment(nullptr, false, false, false);
  }
}

TEST_F(SegmentBarTest, ADragRecordsOneUndoStepAtItsFirstMove) {
  const int row = addRow("P0-9 P20-29 P40-47");
  TorvaTrackSegmentControl* pressed = bar(row, 1);
  // The press position is kept fixed, because the bar moves with the mouse. The steps are offsets
  // from it, so the drag covers 4 pixels in total, not 0 + 2 + 4.
  const long x = middle(pressed);
  const int before = undos();
  qrEvent down = mouse(pressed, x, false, false);
  pressed->OnMouseDown(down);
  EXPECT_EQ(undos(), before);
  // The move by 0 reports the mouse where it was pressed and must not count as a drag. The move by
  // 2 records the step and the move by 4 adds no second one.
  for (long step : {0, 2, 4}) {
    qrEvent move = mouse(pressed, x + step, false, false);
    pressed->OnMouseMove(move);
    EXPECT_EQ(undos(), before + (step == 0 ? 0 : 1)) << step;
  }
  qrEvent up = mouse(pressed, x + 4, false, false);
  pressed->OnMouseUp(up);
  EXPECT_EQ(undos(), before + 1);
  // One pixel is one frame here, so four pixels turn P20-29 into P24-33. That leaves frames 10-23
  // and 34-39 empty, and these become the two transitions.
  EXPECT_EQ(laneText(row), "P0-9 T10-23 P24-33 T34-39 P40-47")
      << "a drag selects nothing, and the gaps it leaves get transitions";
}

TEST_F(SegmentBarTest, ALockedLaneOnlyBeeps) {
  for (int lock : {0, 2}) {
    const int row = addRow("P0-9* P20-29");
    lane(row)->GetTrack()->lock = lock;
    // Cleared after the row is built, so the final check for an empty log covers just the presses
    // below.
    window->log.clear();
    const int beeps = screen.beeps();
    TorvaTrackSegmentControl* pressed = bar(row, 1);
    qrEvent down = mouse(pressed, middle(pressed), false, false);
    pressed->OnMouseDown(down);
    qrEvent move = mouse(pressed, middle(pressed) + 5, false, false);
    pressed->OnMouseMove(move);
    // The press beeps once, and the move and release after it stay silent. The running totals then
    // go up by one for the press on free space and one for the double click.
    pressed->OnMouseUp(move);
    EXPECT_EQ(screen.beeps(), beeps + 1) << lock;
    // A null target means the lane itself is pressed, and column 40 lies right of the last bar,
    // which ends at frame 29.
    qrEvent free = mouse(nullptr, 40, false, false);
    lane(row)->OnMouseDown(free);
    EXPECT_EQ(screen.beeps(), beeps + 2) << lock;
    pressed->OnDoubleClick(down);
    EXPECT_EQ(screen.beeps(), beeps + 3) << lock;
    EXPECT_FALSE(pressed->IsDescriptionEditShown()) << lock;
    EXPECT_EQ(laneText(row), "P0-9* P20-29") << lock;
    EXPECT_TRUE(window->log.empty()) << lock;
  }
}

TEST_F(SegmentBarTest, APressOnTheFreeSpaceSelectsTheRowAndClearsItsBars) {
  const int other = addRow("P0-9*");
  const int row = addRow("P0-9* P10-19*");
  window->log.clear();
  qrEvent press = mouse(nullptr, 40, false, false);
  lane(row)->OnMouseDown(press);
  EXPECT_EQ(laneText(row), "P0-9 P10-19");
  EXPECT_TRUE(lane(row)->GetSelected());
  EXPECT_FALSE(lane(other)->GetSelected()) << "without Shift the row is selected alone";
  EXPECT_TRUE(logged("UpdatePanes -1"));
  // The first press cleared both bars, so one is selected again to give the Shift press something
  // to keep.
  bar(row, 0)->SetSelected(true);
  qrEvent extend = mouse(nullptr, 40, true, false);
  lane(other)->OnMouseDown(extend);
  EXPECT_TRUE(lane(row)->GetSelected());
  EXPECT_TRUE(lane(other)->GetSelected());
  EXPECT_EQ(laneText(row), "P0-9* P10-19") << "Shift keeps the bars";
}

TEST_F(SegmentBarTest, KeysOnALaneAndOnItsBars) {
  // A start other than 0 lets the log tell Shift-Home, which goes to 30, from plain Home, which
  // goes to 0.
  tracks().SetWorkFrameStart(30);
  struct Case {
    const char* what;
    long code;
    bool shift, onBar;
    const char* before;
    const char* after;
    int undoSteps;
    const char* logLine;
  } const cases[] = {
      {"down arrow selects the next bar", 31, false, false, "P0-9*! P10-19", "P0-9 P10-19*!", 1, ""},
      {"right arrow on a bar", 29, false, true, "P0-9*! P10-19", "P0-9 P10-19*!", 1, ""},
      {"left arrow on a bar", 28, false, true, "P0-9 P10-19*!", "P0-9*! P10-19", 1, ""},
      {"up arrow with Shift extends", 30, true, false, "P0-9 P10-19*!", "P0-9* P10-19*!", 1, ""},
      {"Delete deletes the selection", 127, false, false, "P0-9 P10-19*!", "P0-9", 1, ""},
      {"Backspace on a bar", 8, false, true, "P0-9 P10-19*!", "P0-9", 1, ""},
      {"Home goes to the first frame", 1, false, false, "P0-9", "P0-9", 0, "SetFrame 0"},
      {"Shift-Home to the work area's start", 1, true, true, "P0-9", "P0-9", 0, "SetFrame 30"},
      {"Space plays the work area", ' ', false, false, "P0-9", "P0-9", 0, "Command 10085 0"},
      {"an unknown key", 'q', false, true, "P0-9*", "P0-9*", 0, ""},
  };
  for (const Case& c : cases) {
    const int row = addMarkedRow(c.before);
    window->log.clear();
    park(95);
    const int before = undos();
    // Keys for a bar always go to bar 0, even where bar 1 is the selected one. Backspace there
    // still deletes P10-19, which shows that a key acts on the selection and not on the bar that
    // receives it. The cast gives both branches a common pointer type.
    qrWindow* target = c.onBar ? static_cast<qrWindow*>(bar(row, 0)) : lane(row);
    // Even the unknown key must be reported as handled, although it changes nothing.
    EXPECT_TRUE(key(target, c.code, c.shift)) << c.what;
    EXPECT_EQ(laneText(row), c.after) << c.what;
    EXPECT_EQ(undos(), before + c.undoSteps) << c.what;
    if (*c.logLine) {
      EXPECT_TRUE(logged(c.logLine)) << c.what;
    }
    tracks().SelectSegment(nullptr, false, false, false);
    for (int r = 0; r < area()->GetNumTracks(); ++r) lane(r)->SetSelected(false);
  }
  // Space while a range plays stops it.
  const int row = addRow("P0-9");
  window->StartPlaying();
  // Cleared after playing starts, so the command found below comes from the Space key. The same
  // key sends 10085 when nothing plays.
  window->log.clear();
  key(lane(row), ' ');
  EXPECT_TRUE(logged("Command 10080 0"));
}

TEST_F(SegmentBarTest, EdgesAreAThirdOfANarrowBarAndFivePixelsOfAWideOne) {
  const int row = addRow("P0-9");
  struct Case {
    long width;
    long offset;
    int grab;
  } const cases[] = {
      {12, 0, 1}, {12, 3, 1}, {12, 4, 3},  {12, 7, 3},  {12, 8, 2}, {12, 11, 2},
      {30, 4, 1}, {30, 5, 3}, {30, 24, 3}, {30, 25, 2}, {15, 4, 1}, {15, 5, 3},
  };
  // At width 12 a third is 4, so offsets 0-3 grab the left edge (1), 4-7 the middle (3) and 8-11
  // the right edge (2). At 30 a third would be 10, but the zone stops at 5, which leaves 5-24 as
  // the middle. At 15 both rules give 5.
  for (const Case& c : cases) {
    qrRect rect(10, 2, 10 + c.width, 18);
    bar(row, 0)->SetWindowRect(rect);
    EXPECT_EQ(bar(row, 0)->GrabAt(10 + c.offset), c.grab) << c.width << " wide at " << c.offset;
  }
}

TEST_F(SegmentBarTest, AnOptionClickInALongTransitionAddsAPoseThere) {
  struct Case {
    const char* lane;
    int bar;
    bool adds;
  } const cases[] = {
      {"P0-9 T10-29 P30-39", 1, true},
      {"P0-9 T10-11 P12-19", 1, false},
      {"P0-9 T10-29 P30-39", 0, false},
  };
  for (const Case& c : cases) {
    const int row = addRow(c.lane);
    park(95);
    window->log.clear();
    const int beeps = screen.beeps();
    TorvaTrackSegmentControl* target = bar(row, c.bar);
    click(target, false, true);
    const long x = middle(target);
    // With one pixel per frame and frame 0 at the lane's left, the clicked column is also the
    // expected frame number. The marker goes there in all three cases, even where no pose is added
    // and the lane beeps.
    EXPECT_TRUE(logged("SetFrame " + std::to_string(x))) << c.lane << " " << c.bar;
    EXPECT_EQ(logged("Command 10047 1"), c.adds) << c.lane << " " << c.bar;
    EXPECT_EQ(screen.beeps(), beeps + (c.adds ? 0 : 1)) << c.lane << " " << c.bar;
  }
}

TEST_F(SegmentBarTest, TheAntsMarchOneStepPerTwoTicksHoweverManyBarsAreSelected) {
  const int row = addRow("P0-9* P10-19* P20-29");
  TorvaTrackSegmentControl::ResetMarquee();
  // A copy, taken to compare with later, while the lambda below reads the live pattern each time
  // it is called.
  const Pattern start = TorvaTrackSegmentControl::m_Marquee;
  auto rows = [] {
    std::string out;
    for (uint8_t b : TorvaTrackSegmentControl::m_Marquee.pat) out += std::to_string(b) + " ";
    return out;
  };
  const std::string first = rows();
  uint32_t now = 0;
  lane(row)->OnIdle();
  Delay(1, &now);
  lane(row)->OnIdle();
  EXPECT_EQ(rows(), first) << "one tick is not enough";
  Delay(1, &now);
  lane(row)->OnIdle();
  // A second idle call in the same moment must not move the pattern again. The two selected bars
  // must not do so either, since they share one static pattern.
  lane(row)->OnIdle();
  // A step rotates the eight rows down by one: the last row wraps round to the top and each other
  // row takes the one above it.
  EXPECT_EQ(TorvaTrackSegmentControl::m_Marquee.pat[0], start.pat[7]);
  for (int i = 1; i < 8; ++i) EXPECT_EQ(TorvaTrackSegmentControl::m_Marquee.pat[i], start.pat[i - 1]) << i;
  // Without a selected bar nothing marches.
  const std::string stepped = rows();
  lane(row)->SetSelected(false);
  // Five ticks are more than the two a step needs, so an unchanged pattern is due to the missing
  // selection and not to the time.
  Delay(5, &now);
  lane(row)->OnIdle();
  EXPECT_EQ(rows(), stepped);
}

// The marching frame asks for the idle pass of its next step, so that a
// loop that sleeps until idle work is due keeps it marching; with no bar
// selected it asks for none.
TEST_F(SegmentBarTest, TheAntsAskForTheIdlePassOfTheirNextStep) {
  const int row = addRow("P0-9* P10-19");
  TorvaTrackSegmentControl::ResetMarquee();
  BeginIdlePass();
  lane(row)->OnIdle();
  // The marquee's time is in ticks of a sixtieth of a second and the schedule is in seconds. A
  // last step at tick 120 would make the next one due at 122 / 60, about 2.03 seconds.
  EXPECT_DOUBLE_EQ(platform::idleSchedule().due, (TorvaTrackSegmentControl::m_LastAnimTime + 2) / 60.0);
  lane(row)->SetSelected(false);
  BeginIdlePass();
  lane(row)->OnIdle();
  // Infinity is what remains when nothing has asked for an idle pass since BeginIdlePass.
  EXPECT_EQ(platform::idleSchedule().due, std::numeric_limits<double>::infinity());
}

TEST_F(SegmentBarTest, ADescriptionTooLongForItsBarEndsInDots) {
  // A fixed 6 pixels per character makes the results independent of any font. In 40 pixels the
  // dots take 18 and leave 22, enough for "Wal" but not for a fourth letter. At 72 the twelve
  // characters fit exactly, and at 10 not even the dots fit, so nothing is shown.
  auto sixEach = [](const char* s) { return static_cast<long>(6 * std::string(s).size()); };
  struct Case {
    const char* text;
    long width;
    const char* shown;
  } const cases[] = {
      {"Walk", 30, "Walk"}, {"Walking home", 40, "Wal..."},       {"Walking", 20, "..."}, {"Walking", 10, ""},
      {"", 0, ""},          {"Walking home", 72, "Walking home"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TorvaTrackSegmentControl::FitText(c.text, c.width, sixEach), c.shown) << c.text << " in " << c.width;
}

TEST_F(SegmentBarTest, TheLanePaintsBarsInTheirKindsColoursAndFramesTheSelection) {
  const int row = addRow("P0-9 T10-19* P20-29*");
  bar(row, 1)->SetPrimarySelection(true);
  paint(row);
  const uint32_t red = rgb(TorvaTrackSegmentControl::Color_Red_Ant);
  const uint32_t green = rgb(TorvaTrackSegmentControl::Color_Green_Ant);
  // Lane columns match frame numbers, so column 5 is inside the pose and column 15 inside the
  // transition. Row 10 is clear of the bars' top and bottom edges.
  EXPECT_EQ(pixel(row, 5, 10), rgb(TorvaTrackSegmentControl::Color_Pose));
  EXPECT_EQ(pixel(row, 15, 10), rgb(TorvaTrackSegmentControl::Color_Transition));
  // The unselected pose's top edge is its highlight up to the shadow at its
  // right; the selected bars' edges march red round the primary bar, green
  // round the other.
  for (long x = 0; x <= 8; ++x) EXPECT_EQ(pixel(row, x, 2), rgb(TorvaTrackSegmentControl::Color_Pose_Highlight)) << x;
  EXPECT_EQ(pixel(row, 9, 2), rgb(TorvaTrackSegmentControl::Color_Pose_Shadow));
  EXPECT_EQ(pixel(row, 5, 17), rgb(TorvaTrackSegmentControl::Color_Pose_Shadow));
  EXPECT_TRUE(rowShows(row, 2, 10, 19, red));
  EXPECT_FALSE(rowShows(row, 2, 10, 19, green));
  EXPECT_TRUE(rowShows(row, 2, 20, 29, green));
  EXPECT_FALSE(rowShows(row, 2, 20, 29, red));
  // A selected row's free space is the darker grey; the frame is black
  // with a dark bevel inside on the left.
  EXPECT_EQ(pixel(row, 40, 10), 0xBBBBBBu);
  EXPECT_EQ(pixel(row, 47, 10), 0x000000u);
  EXPECT_EQ(pixel(row, 1, 1), 0x777777u);
  // This deselects the row's bars along with the row, so the repaints below show plain bars
  // without marching edges.
  lane(row)->SetSelected(false);
  paint(row);
  EXPECT_NE(pixel(row, 40, 10), 0xBBBBBBu);
  // A camera track takes the camera colours.
  lane(row)->GetTrack()->trackType = AnimTrack::kCameraTrack;
  paint(row);
  EXPECT_EQ(pixel(row, 5, 10), rgb(TorvaTrackSegmentControl::Color_Camera_Pose));
  EXPECT_EQ(pixel(row, 15, 10), rgb(TorvaTrackSegmentControl::Color_Camera_Transition));
  // The type is put back first, so the stripes are checked on an object track and the lock is the
  // one difference.
  lane(row)->GetTrack()->trackType = AnimTrack::kObjectTrack;
  // While the host camera drives the track only the stripes show.
  lane(row)->GetTrack()->lock = 2;
  paint(row);
  // Columns 2 to 45 stay inside the lane's bevel on the left and its black frame at column 47.
  EXPECT_TRUE(rowShows(row, 10, 2, 45, 0xFFC8C8u));
  EXPECT_FALSE(rowShows(row, 10, 2, 45, rgb(TorvaTrackSegmentControl::Color_Pose)));
}

TEST_F(SegmentBarTest, AnOpenDescriptionEditorStaysDrawnOverItsBar) {
  const int row = addRow("P0-9 P10-39");
  // EditLabel is given no bar and works on the selection, so the bar has to be selected first.
  tracks().SelectSegment(bar(row, 1), true, false, false);
  tracks().EditLabel();
  ASSERT_TRUE(bar(row, 1)->IsDescriptionEditShown());
  paint(row);
  // The editor's white field, not the bar's colour, inside its frame.
  EXPECT_TRUE(rowShows(row, 8, 16, 34, 0xffffff));
  bar(row, 1)->HideDescriptionEdit();
  paint(row);
  EXPECT_FALSE(rowShows(row, 8, 16, 34, 0xffffff)) << "the bar again once it closes";
}

}  // namespace
