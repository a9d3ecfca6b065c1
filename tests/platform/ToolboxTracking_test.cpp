/*
 * Plays mouse gestures into a headless screen and checks the calls that follow the mouse until its
 * release. A test queues a whole gesture first, takes its mouse-down with pressed, and hands that
 * point to DragWindow, GrowWindow, TrackGoAway or TrackBox, which use up the queued moves and
 * release. The last test zooms a window directly, without a gesture.
 */
#include "ToolboxSupport.h"

using ToolboxTracking = ToolboxTest;

namespace {

// Takes the queued mouse-down (and what came before it) and answers it.
EventRecord pressed() {
  // Updates met on the way are answered, or they would keep coming ahead of the press. If the wait
  // runs out, the failure is recorded but the test goes on with the last event read.
  EventRecord ev;
  while (WaitNextEvent(everyEvent, &ev, 60, nullptr)) {
    if (ev.what == mouseDown) return ev;
    if (ev.what == updateEvt) {
      BeginUpdate(reinterpret_cast<WindowRef>(ev.message));
      EndUpdate(reinterpret_cast<WindowRef>(ev.message));
    }
  }
  ADD_FAILURE() << "no mouse-down";
  return ev;
}

Rect contentOf(WindowRef w) {
  Rect r;
  GetWindowBounds(w, kWindowContentRgn, &r);
  return r;
}

Point centre(WindowRef w, WindowRegionCode code) {
  Rect r;
  GetWindowBounds(w, code, &r);
  // Point takes v before h, here and in the drags below.
  return Point{int16_t((r.top + r.bottom) / 2), int16_t((r.left + r.right) / 2)};
}

}  // namespace

TEST_F(ToolboxTracking, DragWindowMovesByTheMousesTravel) {
  WindowRef back = makeWindow("Back", 10, 40, 100, 100);
  makeWindow("Front", 150, 40, 250, 100);
  // The press at h 50, v 30 lies above the content's top of 40. The travel is 40 both ways, so the
  // content's corner goes from 10,40 to 50,80.
  screen.drag(Point{30, 50}, Point{70, 90}, 4);  // by the back window's title bar
  const EventRecord down = pressed();
  WindowRef hit;
  ASSERT_EQ(FindWindow(down.where, &hit), inDrag);
  ASSERT_EQ(hit, back);
  DragWindow(hit, down.where, nullptr);
  const Rect r = contentOf(back);
  EXPECT_EQ(r.left, 50);
  EXPECT_EQ(r.top, 80);
  EXPECT_EQ(FrontWindow(), back);  // dragging selects

  // The title bar cannot go under the menu bar.
  screen.drag(Point{70, 60}, Point{0, 60}, 2);
  const EventRecord up = pressed();
  DragWindow(back, up.where, nullptr);
  Rect structure;
  GetWindowBounds(back, kWindowStructureRgn, &structure);
  EXPECT_EQ(structure.top, platform::MenuBar::kHeight);
}

TEST_F(ToolboxTracking, GrowWindowAnswersTheNewSizeWithinLimits) {
  WindowRef w = makeWindow("W", 20, 40, 120, 100);
  struct Case {
    int dh, dv;
    Rect limits;
    long result;
  } cases[] = {
      {30, 20, MakeRect(10, 10, 0, 0), (80L << 16) | 130},
      {500, 500, MakeRect(10, 10, 150, 90), (90L << 16) | 150},
      {-95, -58, MakeRect(20, 30, 400, 400), (30L << 16) | 20},
      {0, 0, MakeRect(10, 10, 0, 0), 0},
  };
  // The limits hold the least width and height in left and top, the greatest in right and bottom;
  // a greatest of 0 sets no bound. The answer packs height above width: 100 by 60 dragged by 30,20
  // gives 130 by 80, and no change gives 0. GrowWindow leaves the window's size alone, so the same
  // press point serves every case.
  for (const Case& c : cases) {
    screen.drag(Point{98, 118}, Point{int16_t(98 + c.dv), int16_t(118 + c.dh)}, 2);
    const EventRecord down = pressed();
    ASSERT_EQ(FindWindow(down.where, nullptr), inGrow);
    EXPECT_EQ(GrowWindow(w, down.where, &c.limits), c.result) << c.dh << "," << c.dv;
  }
}

TEST_F(ToolboxTracking, CloseAndZoomBoxesCountOnlyReleasesInside) {
  WindowRef w = makeWindow("W", 20, 40, 200, 120, zoomDocProc);
  const Point close = centre(w, kWindowCloseBoxRgn), zoom = centre(w, kWindowZoomBoxRgn);
  // The release comes 30 pixels below the box, so the press must not count.
  screen.drag(close, Point{int16_t(close.v + 30), close.h}, 2);
  EXPECT_FALSE(TrackGoAway(w, pressed().where));
  // Out and back in before the release counts.
  screen.mouseDown(close.h, close.v);
  screen.mouseMove(close.h, close.v + 30);
  screen.mouseMove(close.h, close.v);
  screen.mouseUp(close.h, close.v);
  EXPECT_TRUE(TrackGoAway(w, pressed().where));
  screen.click(close.h, close.v);
  EXPECT_TRUE(TrackGoAway(w, pressed().where));
  screen.click(zoom.h, zoom.v);
  EXPECT_TRUE(TrackBox(w, pressed().where, inZoomOut));
}

// Zooming out goes to the ideal size, kept on the desktop; zooming in goes
// back to where the user left the window.
TEST_F(ToolboxTracking, ZoomToIdealSizeAndBack) {
  WindowRef w = makeWindow("W", 200, 100, 260, 150, zoomDocProc);
  Point ideal{300, 250};  // v is the height, h the width
  ASSERT_EQ(ZoomWindowIdeal(w, inZoomOut, &ideal), noErr);
  Rect r = contentOf(w);
  EXPECT_EQ(r.right - r.left, 250);
  // The ideal height of 300 is more than the 240 pixel screen has, so it is cut to what is left
  // under the menu bar; the width of 250 fits and is kept.
  EXPECT_EQ(r.bottom - r.top, 240 - platform::MenuBar::kHeight - 21);
  // From its old left edge of 200 the window would reach 450, so zooming has to move it left as
  // well.
  EXPECT_LE(r.right, 320);
  EXPECT_TRUE(IsWindowInStandardState(w, nullptr, nullptr));
  // The zoom box's part code tells the state: inZoomIn while the window is zoomed out, inZoomOut
  // again once it is back.
  EXPECT_EQ(FindWindow(centre(w, kWindowZoomBoxRgn), nullptr), inZoomIn);
  Rect user;
  GetWindowIdealUserState(w, &user);
  const Rect before = MakeRect(200, 100, 260, 150);
  EXPECT_TRUE(EqualRect(&user, &before));
  ASSERT_EQ(ZoomWindowIdeal(w, inZoomIn, &ideal), noErr);
  r = contentOf(w);
  EXPECT_TRUE(EqualRect(&r, &before));
  EXPECT_EQ(FindWindow(centre(w, kWindowZoomBoxRgn), nullptr), inZoomOut);
}
