/*
 * Checks the Window Manager's bookkeeping: front-to-back order, activation, hit testing, bounds,
 * and what remains of a window after disposal. Order is compared as a list of titles taken from
 * the headless screen, and activation through the event log of run. As run empties the queue, each
 * log shows just the steps since the one before, so the calls in a test depend on their sequence.
 */
#include "ToolboxSupport.h"

namespace {

using Strings = std::vector<std::string>;

Strings order(const platform::HeadlessScreen& screen) { return windowTitles(screen.windowsFrontToBack()); }

}  // namespace

using ToolboxWindows = ToolboxTest;

// Modal windows stay in front of floating ones, floating ones in front of
// the rest, whatever order they are made or selected in.
TEST_F(ToolboxWindows, LayersKeepTheirOrder) {
  WindowRef a = makeWindow("A", 10, 40, 100, 100);
  makeWindow("B", 20, 50, 110, 110);
  // kLastWindowOfClass puts C at the back of its own layer, behind A, where the default would put
  // it in front of B.
  makeWindow("C", 30, 60, 120, 120, zoomNoGrow, true, kLastWindowOfClass);
  WindowRef f = makeWindow("F", 200, 40, 260, 80, floatProc);
  WindowRef m = makeWindow("M", 60, 60, 200, 160, movableDBoxProc);
  makeWindow("D", 40, 70, 130, 130);
  EXPECT_EQ(order(screen), (Strings{"M", "F", "D", "B", "A", "C"}));
  // Selecting brings A to the front of its layer, still under M and F.
  SelectWindow(a);
  EXPECT_EQ(order(screen), (Strings{"M", "F", "A", "D", "B", "C"}));
  EXPECT_EQ(FrontWindow(), m);
  EXPECT_EQ(FrontNonFloatingWindow(), m);
  // M is modal and not floating, so it answered both front window calls. Once hidden it is passed
  // over by both, though it keeps its place in the order.
  HideWindow(m);
  EXPECT_EQ(FrontWindow(), f);
  EXPECT_EQ(FrontNonFloatingWindow(), a);
  // A null window to go behind means the back of the layer, here after C.
  SendBehind(a, nullptr);
  EXPECT_EQ(order(screen), (Strings{"M", "F", "D", "B", "C", "A"}));
  EXPECT_EQ(GetNextWindow(f), FrontNonFloatingWindow());
}

TEST_F(ToolboxWindows, ActivationFollowsTheFrontWindow) {
  WindowRef a = makeWindow("A", 10, 40, 100, 100);
  EXPECT_EQ(run(), (Strings{"activate A", "update A"}));
  WindowRef b = makeWindow("B", 20, 50, 110, 110);
  EXPECT_EQ(run(), (Strings{"deactivate A", "activate B", "update B"}));
  makeWindow("F", 200, 40, 260, 80, floatProc);  // floating windows are never the active one
  // F's arrival did not deactivate B, so B is still the one to lose activation here. A was partly
  // under B, yet coming forward brings no update for it.
  SelectWindow(a);
  EXPECT_EQ(run(), (Strings{"deactivate B", "activate A", "update F"}));
  EXPECT_TRUE(IsWindowActive(a));
  EXPECT_TRUE(IsWindowHilited(a));
  EXPECT_FALSE(IsWindowHilited(b));
  HideWindow(a);
  EXPECT_EQ(run(), (Strings{"deactivate A", "activate B"}));
  // A is moved while hidden; otherwise showing it again in front would make it the active window.
  SendBehind(a, b);
  ShowWindow(a);  // shown behind B: nothing changes
  EXPECT_EQ(run(), Strings{});
  // A window that goes away takes its pending events with it.
  SelectWindow(a);
  DisposeWindow(a);
  // A's activation was still waiting when A was disposed of, so it drops out and B is made active
  // again.
  EXPECT_EQ(run(), (Strings{"deactivate B", "activate B"}));
  ActivateWindow(b, false);
  EXPECT_EQ(run(), (Strings{"deactivate B"}));
  EXPECT_FALSE(IsWindowActive(b));
}

// Where a click lands: the part codes of FindWindow by window kind.
TEST_F(ToolboxWindows, FindWindowTellsTheParts) {
  WindowRef zoomy = makeWindow("Z", 50, 60, 250, 160, zoomDocProc);
  WindowRef plain = makeWindow("P", 260, 60, 300, 100, plainDBox);
  // A point 2 pixels in from the lower right corner is inGrow for Z, but content for N, which has
  // no grow box.
  WindowRef noGrow = makeWindow("N", 10, 180, 100, 230, noGrowDocProc);
  Rect close, zoom;
  GetWindowBounds(zoomy, kWindowCloseBoxRgn, &close);
  GetWindowBounds(zoomy, kWindowZoomBoxRgn, &zoom);
  struct Case {
    int h, v;
    int16_t part;
    WindowRef window;
  } cases[] = {
      {100, 50, inDrag, zoomy},
      {(close.left + close.right) / 2, (close.top + close.bottom) / 2, inGoAway, zoomy},
      {(zoom.left + zoom.right) / 2, (zoom.top + zoom.bottom) / 2, inZoomOut, zoomy},
      {100, 100, inContent, zoomy},
      {248, 158, inGrow, zoomy},
      {250, 100, inDrag, zoomy},  // the frame's right edge
      {5, 5, inMenuBar, nullptr},
      {5, 100, inDesk, nullptr},
      {259, 59, inContent, plain},  // a kind without title bar: the frame is content
      {98, 228, inContent, noGrow},
  };
  for (const Case& c : cases) {
    // Starts as a value that is not null, so the menu bar and desktop cases show that FindWindow
    // itself writes null.
    WindowRef hit = reinterpret_cast<WindowRef>(1);
    EXPECT_EQ(FindWindow(Point{int16_t(c.v), int16_t(c.h)}, &hit), c.part) << c.h << "," << c.v;
    EXPECT_EQ(hit, c.window) << c.h << "," << c.v;
  }
  HideWindow(plain);
  WindowRef hit;
  // The point is the middle of P, which takes no clicks while hidden.
  EXPECT_EQ(FindWindow(Point{80, 280}, &hit), inDesk);
}

TEST_F(ToolboxWindows, BoundsMoveAndSize) {
  WindowRef w = makeWindow("W", 40, 60, 140, 110);
  Rect content, structure;
  GetWindowBounds(w, kWindowContentRgn, &content);
  GetWindowBounds(w, kWindowStructureRgn, &structure);
  EXPECT_EQ(content.left, 40);
  EXPECT_EQ(content.bottom, 110);
  EXPECT_LT(structure.top, content.top - 10);  // room for the title bar
  EXPECT_EQ(structure.left, content.left - 1);
  SetPort(GetWindowPort(w));
  const RGBColor red{0xFFFF, 0, 0};
  RGBForeColor(&red);
  const Rect dot = MakeRect(0, 0, 2, 2);
  PaintRect(&dot);
  MoveWindow(w, 70, 80, false);
  // Sizing keeps the top left corner: 70,80 with 50 by 30 gives 70,80,120,110.
  SizeWindow(w, 50, 30, true);
  GetWindowBounds(w, kWindowContentRgn, &content);
  const Rect expected = MakeRect(70, 80, 120, 110);
  EXPECT_TRUE(EqualRect(&content, &expected));
  // The backing store keeps its pixels; the port follows the window.
  RGBColor c;
  // Read at the same local place as the dot painted before the move.
  GetCPixel(1, 1, &c);
  EXPECT_EQ(c.red, 0xFFFF);
  EXPECT_EQ(c.green, 0);
  Point p{85, 75};
  GlobalToLocal(&p);
  // Global 75,85 less the content's new corner 70,80 leaves 5,5.
  EXPECT_EQ(p.h, 5);
  EXPECT_EQ(p.v, 5);
}

TEST_F(ToolboxWindows, RecordsAndDisposedWindows) {
  int cookie = 0;
  WindowRef w = makeWindow("Title", 10, 40, 60, 80);
  SetWRefCon(w, &cookie);
  EXPECT_EQ(GetWRefCon(w), &cookie);
  Str255 title;
  c2pstrcpy(title, "Caf\x8E");
  SetWTitle(w, title);
  // The title stays in Mac OS Roman, so byte 8E comes back unchanged.
  EXPECT_EQ(titleOf(w), "Caf\x8E");
  EXPECT_EQ(GetWindowFromPort(GetWindowPort(w)), w);
  EXPECT_EQ(GetWindowProcID(w), documentProc);
  DisposeWindow(w);
  EXPECT_FALSE(IsValidWindowPtr(w));
  // The old reference is still passed in, and the calls must recognise that it is no longer a
  // window: the getters answer null, and showing or selecting it adds nothing to the screen.
  EXPECT_EQ(GetWRefCon(w), nullptr);
  EXPECT_EQ(GetWindowPort(w), nullptr);
  ShowWindow(w);
  SelectWindow(w);
  EXPECT_TRUE(screen.windowsFrontToBack().empty());
}
