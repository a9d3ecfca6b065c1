#include "ToolboxSupport.h"

#include <stdexcept>

using ToolboxUpdates = ToolboxTest;
using Strings = std::vector<std::string>;

namespace {

Rect updateBounds(WindowRef w) {
  RgnHandle rgn = NewRgn();
  GetWindowRegion(w, kWindowUpdateRgn, rgn);
  Rect r;
  GetRegionBounds(rgn, &r);
  DisposeRgn(rgn);
  return r;
}

bool sameRect(const Rect& a, int l, int t, int r, int b) {
  const Rect e = MakeRect(l, t, r, b);
  return EqualRect(&a, &e);
}

}  // namespace

// A new window needs all of its content painted; BeginUpdate narrows the
// port's visible region to what needs it and takes the update region away.
TEST_F(ToolboxUpdates, BeginUpdateNarrowsTheVisibleRegion) {
  WindowRef w = makeWindow("W", 20, 40, 120, 100);
  EXPECT_TRUE(sameRect(updateBounds(w), 20, 40, 120, 100));
  BeginUpdate(w);
  EndUpdate(w);
  const Rect afterUpdate = updateBounds(w);
  EXPECT_TRUE(EmptyRect(&afterUpdate));

  SetPort(GetWindowPort(w));
  SetOrigin(10, 10);
  const Rect local = MakeRect(10, 10, 20, 20);  // content 0..10
  InvalWindowRect(w, &local);
  const Rect more = MakeRect(15, 15, 40, 30);
  InvalWindowRect(w, &more);
  const Rect valid = MakeRect(30, 10, 60, 30);
  ValidWindowRect(w, &valid);
  EXPECT_TRUE(sameRect(updateBounds(w), 20, 40, 40, 60));

  BeginUpdate(w);
  RgnHandle vis = NewRgn(), expected = NewRgn(), part = NewRgn();
  GetPortVisibleRegion(GetWindowPort(w), vis);
  SetRectRgn(expected, 10, 10, 20, 20);
  SetRectRgn(part, 15, 15, 30, 30);
  UnionRgn(expected, part, expected);
  EXPECT_TRUE(EqualRgn(vis, expected));
  // Drawing during the update reaches only what needed painting.
  const Rect all = MakeRect(-100, -100, 200, 200);
  PaintRect(&all);
  EndUpdate(w);
  RGBColor c;
  GetCPixel(12, 12, &c);
  EXPECT_EQ(c.red, 0);
  GetCPixel(25, 12, &c);
  EXPECT_EQ(c.red, 0xFFFF);
  GetPortVisibleRegion(GetWindowPort(w), vis);
  Rect whole;
  GetRegionBounds(vis, &whole);
  EXPECT_TRUE(sameRect(whole, 10, 10, 110, 70));
  DisposeRgn(vis);
  DisposeRgn(expected);
  DisposeRgn(part);
}

TEST_F(ToolboxUpdates, UpdatesComeFrontToBackAndOnlyForVisibleWindows) {
  makeWindow("A", 10, 40, 100, 100);
  WindowRef b = makeWindow("B", 20, 50, 110, 110, documentProc, false);
  makeWindow("C", 30, 60, 120, 120);
  EXPECT_EQ(run(), (Strings{"activate A", "deactivate A", "activate C", "update C", "update A"}));
  ShowWindow(b);
  EXPECT_EQ(run(), (Strings{"update B"}));
  SizeWindow(b, 50, 40, false);
  EXPECT_EQ(run(), Strings{});
  SizeWindow(b, 60, 40, true);
  EXPECT_EQ(run(), (Strings{"update B"}));
}

// A window whose update events are never answered would keep the event
// loop busy for ever: the headless screen stops it with an error instead.
TEST_F(ToolboxUpdates, UnpaintedUpdatesFailLoudly) {
  makeWindow("W", 10, 40, 100, 100);
  EventRecord ev;
  EXPECT_THROW(
      {
        for (int i = 0; i < 20000; ++i) WaitNextEvent(everyEvent, &ev, 0, nullptr);
      },
      std::runtime_error);
}
