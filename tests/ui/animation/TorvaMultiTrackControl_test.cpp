// The track area: where its controls sit for a size, which rows show for
// a scroll position, the commands it passes on, the corner grip's drag,
// moving, renaming and deleting rows, and the row buttons and name cells
// pressed and dragged.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/toolbox/EventManager.h"
#include "tests/support/AlertRecorder.h"
#include "tests/ui/animation/LaneTestSupport.h"
#include "ui/animation/TorvaTrackPictureButtonControl.h"
#include "ui/animation/TorvaTrackTriPictureButtonControl.h"
#include "ui/animation/qrTimeline.h"
#include "ui/controls/TorvaParentPictureButton.h"
#include "ui/toolkit/qrCaption.h"
#include "ui/toolkit/qrEditField.h"
#include "ui/toolkit/qrScrollbar.h"

namespace {

using Area = TorvaMultiTrackControl;

// Gives a window's rectangle as "left,top right,bottom", so that one comparison covers all four
// edges and a failure prints the whole rectangle.
std::string rectText(qrWindow* control) {
  qrRect r;
  control->GetWindowRect(r);
  return std::to_string(r.Left()) + "," + std::to_string(r.Top()) + " " + std::to_string(r.Right()) + "," +
         std::to_string(r.Bottom());
}

// A parent that records the commands it is handed.
class RecordingParent : public qrWindow {
 public:
  // Has no parent of its own and creates its window at once, so that an area can be made inside it
  // straight away.
  explicit RecordingParent(qrRect& rect) : qrWindow(rect, nullptr, "parent") { DoWindowCreate(); }
  // Keeps the sender and the message of each command in order of arrival. Returning true reports
  // the command as handled.
  bool OnCommand(qrEvent& event) override {
    commands.emplace_back(event.m_SenderID, event.m_Message);
    return true;
  }
  std::vector<std::pair<long, long>> commands;
};

// Tests of the track area and its rows, on the lane fixture. Mouse handlers are called directly
// with events made by at(), and the outcome is read twice where it matters: from the row controls
// through order() and shownRows(), and from the scene through sceneOrder(). The two must agree,
// since row r stands for track r. Drags on the row controls also depend on time, so later() has to
// run before a move that should count.
class TrackAreaTest : public lanetest::LaneTest {
 protected:
  // The rows have empty lanes and are named Row0, Row1 and so on in the order they are added.
  void addRows(int n) {
    for (int i = 0; i < n; ++i) addRow("");
  }
  // A name without the number the manager gives a new track ("Row2.1").
  static std::string base(const char* name) {
    // "Row2.1" gives "Row2". A name without a dot is returned whole, because find then gives npos
    // and substr takes everything.
    const std::string text = name;
    return text.substr(0, text.find('.'));
  }
  // The rows' names in row order, as their name cells show them.
  std::string order() {
    std::string out;
    for (int r = 0; r < area()->GetNumTracks(); ++r) {
      char name[qrWindow::kNameSize];
      area()->GetTrackName(r, name);
      out += (out.empty() ? "" : " ") + base(name);
    }
    return out;
  }
  // The scene's track order, which the rows follow.
  std::string sceneOrder() {
    std::string out;
    for (int t = 0; t < timed->animTrackCount(); ++t)
      out += (out.empty() ? "" : " ") + base(timed->animTrack(t)->name());
    return out;
  }
  // The rows whose lanes show, e.g. "7 8 9".
  std::string shownRows() {
    std::string out;
    for (int r = 0; r < area()->GetNumTracks(); ++r)
      if (!lane(r)->IsHidden()) out += (out.empty() ? "" : " ") + std::to_string(r);
    return out;
  }
  // The point is in the target's own coordinates, so a y below 0 or past its height lies over
  // another row. The event type stays mouse down even when the event is handed to a move or
  // release handler.
  qrEvent at(qrWindow* target, long x, long y) {
    qrEvent event(target, nullptr, Point{0, 0}, 0, eEventMouseDown);
    event.m_Point.SetPoint(x, y);
    return event;
  }
  // Presses and lets go of a row button.
  template <class Button>
  void click(Button* button) {
    // Press and release get the same event at the same point, well inside the button.
    qrEvent event = at(button, 5, 5);
    button->OnMouseDown(event);
    button->OnMouseUp(event);
  }
  // Past the row controls' move gate (the headless clock moves on at once).
  static void later() { Delay(13, nullptr); }
};

// Works out the layout for two sizes. The bottom strip starts at 30 + 19 * rows, which is 87 for
// three rows and 49 for one, and the resize bar starts 17 lower, at 104 and 66. The right-hand
// controls hang on the width: the grip starts 16 before the edge, at 984 and 935, and the ruler
// ends 10 before it, at 990 and 941. The zoom buttons, the twirl and its caption keep their
// columns whatever the width.
TEST_F(TrackAreaTest, TheControlsSitWhereTheSizeSays) {
  struct Case {
    int width, rows;
    const char* zoomOut;
    const char* zoomFit;
    const char* horizontal;
    const char* grip;
    const char* vertical;
    const char* resizeBar;
    const char* twirl;
    const char* caption;
    const char* ruler;
  } const cases[] = {
      {1000, 3, "200,87 225,103", "250,87 275,103", "275,87 984,103", "984,87 1000,103", "984,29 1000,88",
       "0,104 1000,109", "28,91 38,101", "40,91 90,104", "195,0 990,24"},
      {951, 1, "200,49 225,65", "250,49 275,65", "275,49 935,65", "935,49 951,65", "935,29 951,50", "0,66 951,71",
       "28,53 38,63", "40,53 90,66", "195,0 941,24"},
  };
  for (const Case& c : cases) {
    area()->ResizeTo(c.width, c.rows);
    qrRect client;
    area()->GetClientRect(client);
    EXPECT_EQ(client.Width(), c.width);
    // 52 pixels are taken up outside the rows and each row adds 19, so three rows give 109.
    EXPECT_EQ(client.Height(), 52 + 19 * c.rows);
    EXPECT_EQ(rectText(area()->GetZoomButton(0)), c.zoomOut) << c.width;
    EXPECT_EQ(rectText(area()->GetZoomButton(2)), c.zoomFit) << c.width;
    EXPECT_EQ(rectText(area()->GetHorzScrollbar()), c.horizontal) << c.width;
    EXPECT_EQ(rectText(area()->GetCornerGrip()), c.grip) << c.width;
    EXPECT_EQ(rectText(area()->GetVertScrollbar()), c.vertical) << c.width;
    EXPECT_EQ(rectText(area()->GetResizeBar()), c.resizeBar) << c.width << ": across the area";
    EXPECT_EQ(rectText(area()->GetTwirl()), c.twirl) << c.width;
    EXPECT_EQ(rectText(area()->GetTwirlCaption()), c.caption) << c.width;
    EXPECT_EQ(rectText(area()->GetTimeline()), c.ruler) << c.width;
  }
  // The frame field does not depend on the size, so it is checked once, after the loop.
  EXPECT_EQ(rectText(area()->GetCurrentFrameField()), "85,2 175,24");
  EXPECT_EQ(area()->GetZoomButton(1)->GetCommandID(), Area::kZoomIn);
  EXPECT_TRUE(area()->GetTwirl()->IsButtonOn());
  EXPECT_TRUE(area()->GetVertScrollbar()->IsVertical());
  EXPECT_FALSE(area()->GetHorzScrollbar()->IsVertical());
  // The twirl and its caption are hidden and shown together.
  area()->EnableTwirly(false);
  EXPECT_TRUE(area()->GetTwirl()->IsHidden());
  EXPECT_TRUE(area()->GetTwirlCaption()->IsHidden());
  area()->EnableTwirly(true);
  EXPECT_FALSE(area()->GetTwirl()->IsHidden());
  EXPECT_FALSE(area()->GetTwirlCaption()->IsHidden());
}

TEST_F(TrackAreaTest, CommandsReachTheWindowAndAResizeTellsIt) {
  qrRect frame(0, 0, 1200, 400), rect(0, 0, 1000, 200);
  RecordingParent parent(frame);
  {
    // Lives in an inner scope so that it is destroyed while the parent still exists, and the
    // parent's child count can be checked afterwards.
    Area standalone("Tracks", rect, &parent, 0);
    EXPECT_EQ(standalone.GetNumTracks(), 0);
    for (long command : {Area::kTwirl, Area::kZoomIn, Area::kZoomOut, Area::kZoomFit, Area::kHorzScroll,
                         Area::kVertScroll, Area::kResizeBar, Area::kCornerGrip}) {
      parent.commands.clear();
      // The command goes out as the sender and 7 as the message, and the area must hand both on
      // unchanged, once.
      standalone.SendMessage(command, 7, eEventPlatform);
      ASSERT_EQ(parent.commands.size(), 1u) << command;
      EXPECT_EQ(parent.commands[0], std::make_pair(command, 7L)) << command;
    }
    parent.commands.clear();
    // A width of -1 keeps the present width. Zero rows are raised to one, which gives 52 + 19 =
    // 71.
    standalone.ResizeTo(-1, 0);
    qrRect client;
    standalone.GetClientRect(client);
    EXPECT_EQ(client.Height(), 71) << "one row at least";
    EXPECT_EQ(client.Width(), 1000) << "the width stays";
    ASSERT_FALSE(parent.commands.empty());
    // Only the last command is checked, as the resize may send others before it.
    EXPECT_EQ(parent.commands.back(), std::make_pair(Area::kResized, -1L));
  }
  EXPECT_EQ(parent.ChildCount(), 0) << "every control the area made goes with it";
}

TEST_F(TrackAreaTest, TheScrollPositionChoosesTheRowsShown) {
  // With -1 the count is taken for the present size. Without rows, the three empty slots allowed
  // below the last row are all there is.
  ASSERT_EQ(area()->NumVisible(-1), 3) << "no rows: three empty slots";
  area()->SetupInterface();
  EXPECT_EQ(area()->GetVertRange(), 0);
  addRows(10);
  area()->ResizeTo(-1, 3);
  EXPECT_EQ(area()->NumVisible(-1), 3);
  // Ten rows with three showing leave 7 as the highest first row.
  EXPECT_EQ(area()->GetVertRange(), 7);
  struct Case {
    int asked, first;
    const char* shown;
  } const cases[] = {{9, 7, "7 8 9"}, {-4, 0, "0 1 2"}, {4, 4, "4 5 6"}};
  for (const Case& c : cases) {
    // The position is held between 0 and the range: 9 becomes 7, and -4 becomes 0.
    area()->SetVertPos(c.asked);
    EXPECT_EQ(area()->GetVertPos(), c.first) << c.asked;
    EXPECT_EQ(shownRows(), c.shown) << c.asked;
    for (int r = 0; r < 10; ++r) {
      // The row controls follow the same window of three rows as the lanes. The name editors stay
      // hidden even in the rows shown, because they open only for renaming.
      const bool shown = r >= c.first && r < c.first + 3;
      EXPECT_EQ(area()->GetVisButton(r)->IsHidden(), !shown) << r;
      EXPECT_EQ(area()->GetNameCell(r)->IsHidden(), !shown) << r;
      EXPECT_TRUE(area()->GetNameEditor(r)->IsHidden()) << r;
    }
    // Rows stand 19 apart but their controls are 20 high, so each row overlaps the next by one
    // pixel. The second row shown is used because its place depends on the scroll position, not on
    // its own index.
    const int y = Area::kRowsTop + 19;  // the second row shown
    const int r = c.first + 1;
    EXPECT_EQ(rectText(area()->GetVisButton(r)), "5," + std::to_string(y) + " 25," + std::to_string(y + 20));
    EXPECT_EQ(rectText(area()->GetSoloButton(r)), "25," + std::to_string(y) + " 45," + std::to_string(y + 20));
    EXPECT_EQ(rectText(area()->GetLockButton(r)), "45," + std::to_string(y) + " 65," + std::to_string(y + 20));
    EXPECT_EQ(rectText(area()->GetNameCell(r)), "65," + std::to_string(y) + " 195," + std::to_string(y + 20));
    EXPECT_EQ(rectText(lane(r)),
              "200," + std::to_string(y) + " " + std::to_string(kLaneLeft + 48) + "," + std::to_string(y + 20));
  }
  // Rows only ever show up to three empty slots below the last.
  area()->ResizeTo(-1, 20);
  // There is room for 20 rows, but ten rows and three empty slots make 13.
  EXPECT_EQ(area()->NumVisible(-1), 13);
}

// The highest position is the farthest frame plus two seconds, less the length of the view, so
// that a view scrolled all the way ends exactly there. With the farthest frame at 350 and the view
// from 20 to 67 that is 350 + 60 - 47 = 363, and 363 + 47 is 410. The view's length counts, not
// its end. A view of 400 frames would give 300 + 60 - 400 = -40, which is held at 0.
TEST_F(TrackAreaTest, TheHorizontalRangeReachesTwoSecondsPastTheFarthestFrame) {
  timing()->setFrameEnd(300);
  timing()->setFPS(30);
  struct Case {
    const char* lane;
    int viewStart, viewEnd;
    int farthest;
    long max;
  } const cases[] = {
      {"", 0, 47, 300, 300 + 60 - 47},
      {"P0-9 T10-19 P20-350", 20, 67, 350, 350 + 60 - 47},
      {"", 0, 400, 300, 0},  // the view already reaches past it
  };
  for (const Case& c : cases) {
    // Each case starts from a single row, so an earlier case's segments cannot push the farthest
    // frame out.
    area()->DeleteAllTracks(true);
    addRow(c.lane);
    tracks().SetVisibleFrameStart(c.viewStart);
    tracks().SetVisibleFrameEnd(c.viewEnd);
    area()->SetupInterface();
    EXPECT_EQ(area()->GetTimeline()->GetFarthestFrame(), c.farthest) << c.lane;
    EXPECT_EQ(area()->GetHorzScrollbar()->GetMin(), 0) << c.lane;
    EXPECT_EQ(area()->GetHorzScrollbar()->GetMax(), c.max) << c.lane;
    EXPECT_EQ(area()->GetHorzScrollbar()->GetPos(), c.viewStart) << c.lane;
  }
}

// Every step is measured from the press and not from the step before it, so the third one, with no
// sideways movement, is back at a width of 1000 after the second was held at 951. Downwards, 19
// pixels make one row: 190 pixels ask for ten more than the two at the press, but two rows plus
// three empty slots allow only five.
TEST_F(TrackAreaTest, TheCornerGripResizesWithinItsLimits) {
  addRows(2);
  // A known starting size, which the steps below are added to.
  area()->ResizeTo(1000, 2);
  TorvaParentPictureButton* grip = area()->GetCornerGrip();
  qrEvent press = at(grip, 3, 3);
  grip->OnMouseDown(press);
  EXPECT_TRUE(area()->IsResizing());
  EXPECT_TRUE(grip->IsButtonOn());
  struct Step {
    long dx, dy;
    int width, height;
  } const steps[] = {
      {40, 19, 1040, 52 + 19 * 3},      // one row more, wider
      {-500, 0, 951, 52 + 19 * 2},      // never narrower than 951
      {0, 19 * 10, 1000, 52 + 19 * 5},  // never more than the rows + 3
  };
  for (const Step& s : steps) {
    qrEvent move = at(grip, 3 + s.dx, 3 + s.dy);
    grip->OnMouseMove(move);
    qrRect client;
    area()->GetClientRect(client);
    EXPECT_EQ(client.Width(), s.width) << s.dx << " " << s.dy;
    EXPECT_EQ(client.Height(), s.height) << s.dx << " " << s.dy;
  }
  qrEvent release = at(grip, 3, 3);
  grip->OnMouseUp(release);
  EXPECT_FALSE(area()->IsResizing());
  EXPECT_FALSE(grip->IsButtonOn());
  // Would ask for four more rows if the drag were still going on; the height has to stay at the
  // five rows of the last step.
  qrEvent after = at(grip, 3, 3 + 19 * 4);
  grip->OnMouseMove(after);
  qrRect client;
  area()->GetClientRect(client);
  EXPECT_EQ(client.Height(), 52 + 19 * 5) << "no resizing after the release";
}

// The target index is the row's place before the move, and the flag says whether to land after it
// or before it. Moving 0 after 2 gives Row1 Row2 Row0 Row3. Moving 2 before 3, or after itself,
// changes nothing. Both the rows and the scene's tracks must end up in the new order.
TEST_F(TrackAreaTest, ReorderingMovesTheRowAndItsTrack) {
  struct Case {
    int from, to;
    bool after;
    const char* order;
  } const cases[] = {
      {2, 3, false, "Row0 Row1 Row2 Row3"}, {2, 2, true, "Row0 Row1 Row2 Row3"}, {2, 0, false, "Row2 Row0 Row1 Row3"},
      {0, 2, true, "Row1 Row2 Row0 Row3"},  {3, 1, true, "Row0 Row1 Row3 Row2"}, {1, 3, false, "Row0 Row2 Row1 Row3"},
  };
  for (const Case& c : cases) {
    // Emptied for each case, so that the moves do not build on one another.
    area()->DeleteAllTracks(true);
    ASSERT_EQ(trackCount(), 0);
    addRows(4);
    ASSERT_EQ(order(), "Row0 Row1 Row2 Row3");
    // Held across the move so that the row can be found again by its control, wherever it ends up.
    TorvaTrackEditControl* moved = area()->GetNameCell(c.from);
    area()->ReorderTracks(c.from, c.to, c.after);
    EXPECT_EQ(order(), c.order) << c.from << " " << c.to << " " << c.after;
    EXPECT_EQ(sceneOrder(), c.order) << c.from << " " << c.to << " " << c.after;
    const int now = tracks().GetTrackIndexOf(moved);
    // The name cell's sub-identifier is three above that of the visibility button in the same row,
    // so a difference of 3 shows that the two moved together.
    EXPECT_EQ(area()->GetVisButton(now)->GetSubID(), moved->GetSubID() - 3) << "the row moved whole";
    EXPECT_EQ(lane(now)->GetNameCell(), moved);
  }
}

// Each row takes four sub-identifiers in a fixed order: visibility, solo, lock, name. The second
// row therefore starts at first + 4.
TEST_F(TrackAreaTest, RowsAndTheirLookups) {
  addRows(2);
  const long first = area()->GetVisButton(0)->GetSubID();
  EXPECT_EQ(area()->GetSoloButton(0)->GetSubID(), first + 1);
  EXPECT_EQ(area()->GetLockButton(0)->GetSubID(), first + 2);
  EXPECT_EQ(area()->GetNameCell(0)->GetSubID(), first + 3);
  EXPECT_EQ(area()->GetVisButton(1)->GetSubID(), first + 4) << "sub-identifiers are never reused";
  EXPECT_TRUE(area()->IsSubIDVis(first + 4));
  EXPECT_FALSE(area()->IsSubIDVis(first + 1));
  EXPECT_TRUE(area()->GetVisButton(0)->IsButtonOn()) << "rows start visible";
  EXPECT_EQ(area()->GetSoloButton(0)->GetState(), 0);
  EXPECT_FALSE(area()->GetLockButton(0)->IsButtonOn()) << "and unlocked";

  ASSERT_EQ(tracks().AddTrack("Cam", list({camera}), AnimTrack::kCameraTrack, true, false, false, false), 0);
  EXPECT_EQ(order(), "Cam Row0 Row1") << "the camera track's row comes first";
  EXPECT_EQ(area()->GetTrack(0)->GetTrack()->trackType, AnimTrack::kCameraTrack);
  // Three rows exist, so 3 is just past the end. An index out of range on either side gives null.
  EXPECT_EQ(area()->GetTrack(3), nullptr);
  EXPECT_EQ(area()->GetTrack(-1), nullptr);
  // Filled beforehand, so that the empty name has to be written by the call and is not just left
  // over.
  char name[qrWindow::kNameSize] = "stale";
  area()->GetTrackName(3, name);
  EXPECT_STREQ(name, "");

  // Leaves the camera's row unselected and only Row0 selected, now at index 1 since the camera
  // came in above it. Deleting with null then takes the selected rows, and the camera stays.
  area()->GetTrack(0)->GetNameCell()->SetSelected(false);
  area()->GetTrack(1)->SetSelected(true);
  area()->DeleteTrack(nullptr);
  EXPECT_EQ(order(), "Cam Row1") << "the selected rows go";
  EXPECT_EQ(sceneOrder(), "Cam Row1") << "with their tracks";
  // A row given by pointer is deleted without being selected first.
  area()->DeleteTrack(area()->GetTrack(1));
  EXPECT_EQ(sceneOrder(), "Cam");
}

// A double click opens the editor over the name cell, and the editor's command applies the text. A
// name is refused when another track or an object has it, and then the cell and the editor both go
// back to the present name. Typing the row's own name is accepted without an alert.
TEST_F(TrackAreaTest, TheNameEditorRenamesUnlessTheNameIsTaken) {
  addRows(2);
  TorvaTrackEditControl* cell = area()->GetNameCell(0);
  qrEvent event = at(cell, 5, 5);
  cell->OnDoubleClick(event);
  EXPECT_TRUE(cell->IsHidden());
  EXPECT_FALSE(area()->GetNameEditor(0)->IsHidden()) << "a double click opens the editor";
  // The full name with its number, since that is what the name check compares and what a refusal
  // must restore.
  const std::string own = lane(0)->GetTrack()->name();
  struct Case {
    std::string typed;
    std::string name;
    bool alerted;
  } const cases[] = {
      {own, own, false},
      {lane(1)->GetTrack()->name(), own, true},
      {timed->object(1)->name(), own, true},
      {"Hero", "Hero", false},
  };
  // The cases share one row and run in order. The rename to Hero has to come last, because the
  // others expect the row to keep its first name.
  for (const Case& c : cases) {
    // A new recorder for each case, so that an alert from the case before is not counted again.
    halvoren_test::AlertRecorder alerts;
    area()->GetNameEditor(0)->SetText(c.typed.c_str());
    area()->SendMessage(Area::kNameEditor, 0, eEventPlatform);
    EXPECT_EQ(lane(0)->GetTrack()->name(), c.name) << c.typed;
    char text[qrWindow::kNameSize];
    cell->GetText(text);
    EXPECT_EQ(text, c.name) << c.typed;
    area()->GetNameEditor(0)->GetText(text);
    EXPECT_EQ(text, c.name) << c.typed;
    EXPECT_EQ(alerts.texts(), c.alerted ? std::vector<std::string>{"That name already exists. Please choose another."}
                                        : std::vector<std::string>{})
        << c.typed;
    EXPECT_FALSE(cell->IsHidden()) << "the editor closes";
    EXPECT_TRUE(area()->GetNameEditor(0)->IsHidden());
  }
  // The track can be looked up in the scene under its new name, so the rename reached more than
  // the row's display.
  EXPECT_EQ(timed->animTrack("Hero"), lane(0)->GetTrack());
}

TEST_F(TrackAreaTest, RowButtonsApplyTheirStates) {
  addRows(2);
  // The camera's row goes to the top, so the ordinary track under test is at row 1.
  ASSERT_EQ(tracks().AddTrack("Cam", list({camera}), AnimTrack::kCameraTrack, true, false, false, false), 0);
  // The button and the track number the solo states differently. Button states 0, 1 and 2 are
  // stored in the track as 1, 0 and 2, so three clicks from plain write 0, 2 and 1.
  AnimTrack* track = lane(1)->GetTrack();
  ASSERT_NE(track->trackType, AnimTrack::kCameraTrack);
  // The solo button cycles 0, 1, 2, 0: plain, soloing, soloing with every object.
  for (int solo : {0, 2, 1}) {
    click(area()->GetSoloButton(1));
    EXPECT_EQ(track->solo, solo);
  }
  EXPECT_EQ(area()->GetSoloButton(1)->GetState(), 0);
  // Soloed again, so that hiding the track has a solo to drop.
  click(area()->GetSoloButton(1));
  ASSERT_EQ(track->solo, 0);
  click(area()->GetVisButton(1));
  EXPECT_EQ(track->vis, 1) << "hidden";
  EXPECT_FALSE(area()->GetVisButton(1)->IsButtonOn());
  EXPECT_EQ(area()->GetSoloButton(1)->GetState(), 0) << "hiding drops the solo";
  EXPECT_EQ(track->solo, 1);
  int beeps = screen.beeps();
  click(area()->GetSoloButton(1));
  EXPECT_EQ(screen.beeps(), beeps + 1) << "a hidden track cannot solo";
  // The refused click must also leave the button's own state alone, or the button and the track
  // would disagree.
  EXPECT_EQ(area()->GetSoloButton(1)->GetState(), 0);
  click(area()->GetVisButton(1));
  EXPECT_EQ(track->vis, 0);
  // The first click locks, which stores 0 and presses the button; the second unlocks, which stores
  // 1 and releases it.
  for (int lock : {0, 1}) {
    click(area()->GetLockButton(1));
    EXPECT_EQ(track->lock, lock);
    EXPECT_EQ(area()->GetLockButton(1)->IsButtonOn(), lock == 0);
  }
  AnimTrack* cam = lane(0)->GetTrack();
  beeps = screen.beeps();
  click(area()->GetVisButton(0));
  click(area()->GetSoloButton(0));
  // One beep for each refused click. The values below show that neither click changed the track.
  EXPECT_EQ(screen.beeps(), beeps + 2) << "the camera track is always shown, never soloed";
  EXPECT_EQ(cam->vis, 0);
  EXPECT_EQ(cam->solo, 1);
  // Written straight into the track, so the button is still released when it is clicked. The click
  // must neither unlock the track nor leave the button pressed.
  cam->lock = 2;
  click(area()->GetLockButton(0));
  EXPECT_EQ(cam->lock, 2) << "the host camera keeps it";
  EXPECT_FALSE(area()->GetLockButton(0)->IsButtonOn());
}

// A drag down a button column gives each row it crosses the state that the press gave the first
// row. It does not toggle them, so rows that already have that state keep it. Moves that come too
// soon after the last one are ignored, and a pointer past the last visible row scrolls further
// rows in.
TEST_F(TrackAreaTest, DraggingAColumnGivesEveryCrossedRowThePressedState) {
  addRows(6);
  area()->ResizeTo(-1, 3);
  lane(2)->GetTrack()->vis = 1;
  // Row 2 is hidden beforehand, in the track and on the button. If the drag toggled the rows, this
  // one would come out shown.
  area()->GetVisButton(2)->SetButtonOff();
  TorvaTrackPictureButtonControl* pressed = area()->GetVisButton(0);
  later();
  qrEvent press = at(pressed, 5, 5);
  pressed->OnMouseDown(press);
  EXPECT_EQ(lane(0)->GetTrack()->vis, 1);
  later();
  EXPECT_TRUE(pressed->OnMouseMove(press)) << "over the pressed row: it keeps its new state";
  EXPECT_EQ(lane(0)->GetTrack()->vis, 1);
  // No later() comes before this move, so it falls inside the gate, although its point is over row
  // 1.
  qrEvent early = at(pressed, 5, 30);
  EXPECT_FALSE(pressed->OnMouseMove(early)) << "inside the move gate";
  EXPECT_EQ(lane(1)->GetTrack()->vis, 0) << "an ignored move changes nothing";
  // Down the column and past the last visible row: the rows scroll in.
  for (long y = 30; y <= 130; y += 20) {
    later();
    qrEvent move = at(pressed, 5, y);
    EXPECT_TRUE(pressed->OnMouseMove(move)) << y;
  }
  pressed->OnMouseUp(press);
  for (int r = 0; r < 6; ++r) {
    EXPECT_EQ(lane(r)->GetTrack()->vis, 1) << r;
    EXPECT_FALSE(area()->GetVisButton(r)->IsButtonOn()) << r;
  }
  // Six rows with three showing make 3 the highest position.
  EXPECT_EQ(area()->GetVertPos(), 3) << "scrolled to the last row";

  // The solo column: every crossed visible row takes state 1.
  area()->SetVertPos(0);
  // The drag left all six rows hidden, so one click each shows them again. The next line hides row
  // 1 alone, to lie in the path of the solo drag.
  for (int r = 0; r < 6; ++r) click(area()->GetVisButton(r));
  click(area()->GetVisButton(1));
  ASSERT_EQ(lane(1)->GetTrack()->vis, 1);
  TorvaTrackTriPictureButtonControl* solo = area()->GetSoloButton(0);
  later();
  solo->OnMouseDown(press);
  const int beeps = screen.beeps();
  // The points 10, 30 and 50 lie over rows 0, 1 and 2, so row 3 is not reached.
  for (long y = 10; y <= 50; y += 20) {
    later();
    qrEvent move = at(solo, 5, y);
    solo->OnMouseMove(move);
  }
  solo->OnMouseUp(press);
  EXPECT_EQ(area()->GetSoloButton(0)->GetState(), 1);
  EXPECT_EQ(area()->GetSoloButton(2)->GetState(), 1);
  EXPECT_EQ(lane(2)->GetTrack()->solo, 0);
  EXPECT_EQ(area()->GetSoloButton(1)->GetState(), 0) << "a hidden row keeps its state";
  // In the track 1 means no solo, which matches button state 0.
  EXPECT_EQ(lane(1)->GetTrack()->solo, 1);
  // Only a lower bound, since the number of beeps for crossing the hidden row is not fixed here.
  EXPECT_GT(screen.beeps(), beeps);
  EXPECT_EQ(area()->GetSoloButton(3)->GetState(), 0) << "not crossed";
}

// The pointer's height in the pressed cell is turned into a place among the rows, which stand 19
// apart. From row 3, whose top is 57 below the first, -40 gives 17, two pixels from row 1's top at
// 19, so the row lands before row 1. A value of 40 gives 97, below the fifth row's end at 95, so
// it lands last. From row 1, 25 gives 44, near row 2's top at 38; landing before row 2 is where
// the row already is.
TEST_F(TrackAreaTest, DraggingANameCellMovesItsRow) {
  struct Case {
    const char* what;
    int pressed;
    long y;  // the pointer in the pressed cell's coordinates
    const char* order;
  } const cases[] = {
      {"within 10 pixels of row 1's top", 3, -40, "Row0 Row3 Row1 Row2 Row4"},
      {"above the first row", 3, -80, "Row3 Row0 Row1 Row2 Row4"},
      {"below the last row", 3, 40, "Row0 Row1 Row2 Row4 Row3"},
      {"onto the row below itself", 1, 25, "Row0 Row1 Row2 Row3 Row4"},
      {"not moved", 2, 5, "Row0 Row1 Row2 Row3 Row4"},
  };
  for (const Case& c : cases) {
    area()->DeleteAllTracks(true);
    addRows(5);
    TorvaTrackEditControl* cell = area()->GetNameCell(c.pressed);
    later();
    qrEvent press = at(cell, 5, 5);
    cell->OnMouseDown(press);
    EXPECT_TRUE(lane(c.pressed)->GetSelected()) << c.what;
    // The press alone selects the row and notes it as the one being dragged, before any movement.
    EXPECT_EQ(area()->GetRowDrag().row, c.pressed) << c.what;
    later();
    qrEvent move = at(cell, 5, c.y);
    EXPECT_TRUE(cell->OnMouseMove(move)) << c.what;
    // The row is released where the last move left it, so the drop uses the place just shown.
    cell->OnMouseUp(move);
    EXPECT_EQ(order(), c.order) << c.what;
    EXPECT_EQ(sceneOrder(), c.order) << c.what;
    // The drag record and the drop marks must be cleared even when the order did not change, or
    // the next press would begin with a stale drag.
    EXPECT_EQ(area()->GetRowDrag().row, -1) << c.what;
    EXPECT_EQ(area()->GetRowDrag().subID, -1) << c.what;
    for (int r = 0; r < 5; ++r) {
      EXPECT_FALSE(area()->GetNameCell(r)->GetDropBefore()) << c.what;
      EXPECT_FALSE(area()->GetNameCell(r)->GetDropAfter()) << c.what;
    }
  }
  // A locked row is selected but not dragged.
  lane(1)->GetTrack()->lock = 0;
  // A lock of 0 means locked. The press beeps once and still selects the row, but no drag is
  // noted, so a later move would have no row to carry.
  const int beeps = screen.beeps();
  qrEvent press = at(area()->GetNameCell(1), 5, 5);
  area()->GetNameCell(1)->OnMouseDown(press);
  EXPECT_EQ(screen.beeps(), beeps + 1);
  EXPECT_TRUE(lane(1)->GetSelected());
  EXPECT_EQ(area()->GetRowDrag().row, -1);
  area()->GetNameCell(1)->OnMouseUp(press);
}

}  // namespace
