// The time ruler: its value rules, zooms, timecode, label steps, what a
// press takes hold of, how a drag scrolls the view and what it reports, and
// its look drawn on a headless screen.
#include "ui/animation/qrTimeline.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ui/toolkit/ToolkitHarness.h"

using namespace toolkittest;

namespace {

constexpr long kID = 10017;

// A ruler 112 by 24: its active area runs from x 5 to 105, so over the view
// 0..100 a frame is one pixel and frame f lies at x 5 + f. Value 50, frame
// range 0..90, work area 20..80, frames shown as numbers.
class Ruler : public qrTimeline {
 public:
  Ruler(qrRect& rect, qrWindow* parent, bool limitToRange = false)
      : qrTimeline("Time", rect, parent, kID, 50, 0, 90, 20, 80, 0, 100, true, 30.0, limitToRange) {}
};

// The ruler remembering what a press took hold of.
class GrabRuler : public Ruler {
 public:
  using Ruler::Ruler;
  bool OnMouseMove(qrEvent& e) override {
    const bool handled = Ruler::OnMouseMove(e);
    if (IsButtonDown() && grab < 0) {
      grab = GetWhichGrab();
      offset = GetGrabOffset();
    }
    return handled;
  }
  int grab = -1, offset = 0;
};

struct RulerPanel : ControlPanel<GrabRuler> {
  explicit RulerPanel(bool limitToRange = false) : ControlPanel(qrRect(10, 20, 122, 44), limitToRange) {}
  // Press at frame offset x (pixels from the active area's left edge),
  // move through the others and release at the last.
  void drag(const std::vector<int>& xs) {
    control.grab = -1;
    s.screen.mouseDown(screenX(5 + xs.front()), screenY(10));
    for (size_t i = 1; i < xs.size(); ++i) s.screen.mouseMove(screenX(5 + xs[i]), screenY(10));
    s.screen.mouseUp(screenX(5 + xs.back()), screenY(10));
    s.run();
    s.screen.wait(60);
  }
  std::string view() {
    return std::to_string(control.GetVisibleStart()) + ".." + std::to_string(control.GetVisibleEnd());
  }
};

TEST(qrTimeline, TimecodeOfFrameCounts) {
  struct Case {
    int frames;
    double fps;
    bool forceHours;
    const char* text;
  } const cases[] = {
      {0, 30, false, "00:00"},           {95, 30, false, "03:05"},    {1800, 30, false, "01:00:00"},
      {108000, 30, false, "1:00:00:00"}, {0, 30, true, "0:00:00:00"}, {1799, 30, false, "59:29"},
      {90, 25, true, "0:00:03:15"},      {7, 0, false, "00:07"},  // no rate: all frames
  };
  RulerPanel p;
  for (const Case& c : cases) {
    p.control.SetFPS(c.fps);
    char text[qrTimeline::kTimecodeSize];
    EXPECT_EQ(p.control.FramesToTimecode(c.frames, text, c.forceHours), 0);
    EXPECT_STREQ(text, c.text) << c.frames << " at " << c.fps;
  }
  char small[4];
  p.control.SetFPS(30);
  p.control.FramesToTimecode(108000, small, false, sizeof small);
  EXPECT_STREQ(small, "1:0");  // cut to the buffer given
}

TEST(qrTimeline, LabelStepsByFramesPerLabel) {
  struct Case {
    int q;
    bool frames;
    int step;
  } const cases[] = {
      {-3, true, 1},
      {0, true, 1},
      {2, true, 2},
      {3, true, 5},
      {10, true, 10},
      {11, true, 25},
      {100, true, 100},
      {101, true, 200},
      {199, true, 200},
      {200, true, 500},
      {999, true, 1000},
      {1000, true, 5000},
      {5000, true, 10000},
      {10, false, 10},
      {11, false, 30},
      {30, false, 30},
      {31, false, 60},
      {3240000, false, 3240000},
      {3240001, false, 216000},
  };
  for (const Case& c : cases)
    EXPECT_EQ(qrTimeline::LabelStep(c.q, c.frames, 30.0), c.step) << c.q << (c.frames ? " frames" : " timecode");
  EXPECT_EQ(qrTimeline::LabelStep(500, false, 0.001), 7);  // never a step of 0, however slow the rate
}

TEST(qrTimeline, PositionsAndFrames) {
  RulerPanel p;
  EXPECT_EQ(p.control.GetPixelPos(30), 30);
  EXPECT_EQ(p.control.GetFrameFromPos(5 + 30), 30);
  EXPECT_EQ(p.control.GetTrackFrameFromPos(30), 30);  // lanes start 5 pixels to the right
  p.control.SetVisibleStart(100);
  p.control.SetVisibleEnd(300);  // two frames a pixel
  EXPECT_EQ(p.control.GetPixelPos(151), 25);
  EXPECT_EQ(p.control.GetFrameFromPos(5 + 25), 150);
  EXPECT_EQ(p.control.GetPixelPos(99), 0);  // truncated toward zero
  // An empty view converts without failing.
  p.control.SetVisibleEnd(100);
  EXPECT_EQ(p.control.GetPixelPos(101), 100);
  EXPECT_EQ(p.control.GetFrameFromPos(5 + 50), 101);
  p.control.SetVisibleStart(-2000000000);
  p.control.SetVisibleEnd(2000000000);
  EXPECT_NEAR(p.control.GetPixelPos(0), 50, 1);
  p.control.UpdateControl();
}

TEST(qrTimeline, SettersKeepTheRangesInOrder) {
  struct Case {
    const char* what;
    bool limit;
    void (*act)(qrTimeline&);
    int value, workStart, workEnd, visibleStart, visibleEnd;
  } const cases[] = {
      {"value outside the view, no limit: stored as given", false, [](qrTimeline& r) { r.SetValue(500); }, 500, 20, 80,
       0, 100},
      {"value within the frame range leaves the view", true, [](qrTimeline& r) { r.SetValue(70); }, 70, 20, 80, 0, 100},
      {"value past the frame end is held there", true, [](qrTimeline& r) { r.SetValue(500); }, 90, 20, 80, 0, 100},
      {"frame start pushes everything after it", false, [](qrTimeline& r) { r.SetFrameStart(60); }, 60, 60, 80, 60, 90},
      {"frame end 3 after the view's start", false,
       [](qrTimeline& r) {
         r.SetVisibleStart(10);
         r.SetFrameEnd(13);
       },
       13, 13, 13, 10, 13},
      {"a short view opens to 5 frames", false,
       [](qrTimeline& r) {
         r.SetVisibleStart(10);
         r.SetVisibleEnd(12);
         r.SetFrameEnd(200);
       },
       50, 20, 80, 10, 15},
      {"work area ends are held in the frame range", false,
       [](qrTimeline& r) {
         r.SetWorkspaceStart(-5);
         r.SetWorkspaceEnd(400);
       },
       50, 0, 90, 0, 100},
  };
  for (const Case& c : cases) {
    RulerPanel p(c.limit);
    c.act(p.control);
    EXPECT_EQ(p.control.GetValue(), c.value) << c.what;
    EXPECT_EQ(p.control.GetWorkspaceStart(), c.workStart) << c.what;
    EXPECT_EQ(p.control.GetWorkspaceEnd(), c.workEnd) << c.what;
    EXPECT_EQ(p.view(), std::to_string(c.visibleStart) + ".." + std::to_string(c.visibleEnd)) << c.what;
    EXPECT_TRUE(p.messages.empty()) << c.what;
  }
}

TEST(qrTimeline, LimitedValueMovesTheViewWithinTheRange) {
  RulerPanel p(true);
  p.control.SetFrameStart(0);
  p.control.SetFrameEnd(300);
  p.control.SetVisibleEnd(100);
  p.control.SetValue(150);  // the view starts at the value, same length
  EXPECT_EQ(p.view(), "150..250");
  p.control.SetValue(20);
  EXPECT_EQ(p.view(), "20..120");
  p.control.SetValue(250);  // 250 + 100 runs past 305: pulled back to end at the range
  EXPECT_EQ(p.view(), "200..300");
  p.control.SetValue(10);
  p.control.SetValue(206);  // 306 is past 305 too
  EXPECT_EQ(p.view(), "200..300");
  p.control.SetValue(10);
  p.control.SetValue(205);  // 305 is not: the end is cut at the range
  EXPECT_EQ(p.view(), "205..300");
}

TEST(qrTimeline, ZoomsAndFits) {
  struct Case {
    const char* what;
    bool limit;
    int visibleStart, visibleEnd, value;
    void (*zoom)(qrTimeline&);
    const char* view;
    int valueAfter;
  } const cases[] = {
      {"in on 10 frames: nothing", false, 0, 10, 5, [](qrTimeline& r) { r.ZoomIn(5); }, "0..10", 5},
      {"in on 11 frames about the value", false, 0, 11, 4, [](qrTimeline& r) { r.ZoomIn(-1); }, "2..7", 4},
      {"in about a frame outside centres it", false, 100, 200, 50, [](qrTimeline& r) { r.ZoomIn(300); }, "275..325",
       50},
      {"in below 0 is raised to 0", false, 0, 100, 50, [](qrTimeline& r) { r.ZoomIn(-20); }, "0..5", 50},
      {"out about a frame inside", false, 100, 200, 50, [](qrTimeline& r) { r.ZoomOut(150); }, "50..250", 50},
      {"out about a frame outside", false, 100, 200, 50, [](qrTimeline& r) { r.ZoomOut(20); }, "0..120", 50},
      {"out below frame 0 resets the view", false, -40, -30, 50, [](qrTimeline& r) { r.ZoomOut(-35); }, "0..10", 50},
      {"out at the range's end grows at the start", true, 60, 90, 80, [](qrTimeline& r) { r.ZoomOut(85); }, "30..90",
       80},
      {"out at the range's start grows at the end", true, 0, 20, 10, [](qrTimeline& r) { r.ZoomOut(5); }, "0..40", 10},
      {"out beyond the whole range", true, 0, 60, 10, [](qrTimeline& r) { r.ZoomOut(30); }, "0..90", 10},
      {"fit the frame range", false, 30, 40, 50, [](qrTimeline& r) { r.ZoomFit(-1, 0); }, "0..90", 50},
      {"fit a span holds the value in it", false, 0, 100, 50, [](qrTimeline& r) { r.ZoomFit(10, 20); }, "10..20", 20},
  };
  for (const Case& c : cases) {
    RulerPanel p(c.limit);
    p.control.SetVisibleStart(c.visibleStart);
    p.control.SetVisibleEnd(c.visibleEnd);
    p.control.SetValue(c.value);
    c.zoom(p.control);
    EXPECT_EQ(p.view(), c.view) << c.what;
    EXPECT_EQ(p.control.GetValue(), c.valueAfter) << c.what;
  }
}

// Presses at pixel x over the view 0..100 (frame x), value 50, work area
// 20..80 unless the case moves it.
TEST(qrTimeline, WhatAPressTakes) {
  struct Case {
    const char* what;
    int value, workStart, workEnd, x;
    int grab, offset, valueAfter;
  } const cases[] = {
      {"6 left of the current frame misses it", 50, 20, 80, 44, 1, 0, 44},
      {"5 left takes it", 50, 20, 80, 45, 1, -5, 50},
      {"7 right still takes it", 50, 20, 80, 57, 1, 7, 50},
      {"8 right misses it", 50, 20, 80, 58, 1, 0, 58},
      {"the start pennant reaches 7 right", 50, 20, 80, 27, 2, 7, 50},
      {"but not left", 50, 20, 80, 19, 1, 0, 19},
      {"the end pennant reaches 6 left", 50, 20, 80, 74, 3, -6, 50},
      {"and 2 right", 50, 20, 80, 82, 3, 2, 50},
      {"the current frame wins over a work-area end", 22, 20, 80, 22, 1, 0, 22},
      {"a closed work area at the view's start pulls its end", 50, 0, 0, 90, 3, 90, 50},
      {"a closed work area at the view's end pulls its start", 50, 100, 100, 10, 2, -90, 50},
      {"a closed work area inside the view is taken where it is", 50, 30, 30, 31, 2, 1, 50},
  };
  for (const Case& c : cases) {
    RulerPanel p;
    p.control.SetFrameEnd(100);
    p.control.SetWorkspaceEnd(c.workEnd);
    p.control.SetWorkspaceStart(c.workStart);
    p.control.SetWorkspaceEnd(c.workEnd);
    p.control.SetValue(c.value);
    p.drag({c.x});
    EXPECT_EQ(p.control.grab, c.grab) << c.what;
    EXPECT_EQ(p.control.offset, c.offset) << c.what;
    EXPECT_EQ(p.control.GetValue(), c.valueAfter) << c.what;
    EXPECT_EQ(p.control.GetWhichGrab(), 0) << c.what;       // let go
    EXPECT_EQ(p.messages, std::vector<long>{0}) << c.what;  // the press's move; the release says nothing
  }
}

TEST(qrTimeline, DraggingScrollsAndReports) {
  struct Case {
    const char* what;
    bool limit;
    int farthest, visibleStart, visibleEnd, value;
    std::vector<int> xs;  // press, moves, release
    int valueAfter;
    const char* view;
    std::vector<long> messages;
  } const cases[] = {
      // The drag limit is 40 + 2 x 30 = 100: the view's end has reached it.
      {"right stops at the view's end", false, 40, 0, 100, 50, {50, 150}, 100, "0..100", {0, 0}},
      // The limit is 160: the view follows.
      {"right scrolls while short of the limit", false, 100, 0, 100, 50, {50, 150}, 150, "100..200", {0, 1}},
      {"left scrolls no further than frame 0", false, 0, 50, 150, 60, {10, -100}, 0, "0..100", {0, 1}},
      {"left within the view does not scroll", false, 0, 50, 150, 60, {10, 0}, 50, "50..150", {0, 0}},
      // Over the view 0..80 frame 50 lies at pixel 62.
      {"held in the frame range", true, 300, 0, 80, 50, {62, 150}, 90, "10..90", {0, 1}},
      {"held at the range's start", true, 300, 0, 80, 50, {62, -30}, 0, "0..80", {0, 0}},
      // The limit is 0 + 2 x 30 = 60, short of the view's end: no scroll.
      {"held in the range, the view stays past the drag limit", true, 0, 0, 80, 50, {62, 150}, 90, "0..80", {0, 0}},
  };
  for (const Case& c : cases) {
    RulerPanel p(c.limit);
    p.control.SetFarthestFrame(c.farthest);
    if (!c.limit) p.control.SetFrameEnd(300);
    p.control.SetVisibleStart(c.visibleStart);
    p.control.SetVisibleEnd(c.visibleEnd);
    p.control.SetValue(c.value);
    p.drag(c.xs);
    EXPECT_EQ(p.control.GetValue(), c.valueAfter) << c.what;
    EXPECT_EQ(p.view(), c.view) << c.what;
    EXPECT_EQ(p.messages, c.messages) << c.what;
  }
}

TEST(qrTimeline, DraggingTheWorkArea) {
  RulerPanel p;
  p.control.SetFrameEnd(300);
  p.control.SetWorkspaceEnd(80);
  p.drag({20, 30});  // the start, to frame 30
  EXPECT_EQ(p.control.GetWorkspaceStart(), 30);
  p.drag({30, 95});  // not past the end
  EXPECT_EQ(p.control.GetWorkspaceStart(), 80);
  p.control.SetWorkspaceStart(20);
  p.drag({82, 40, 10});  // the end, grabbed 2 right of it, stops at the start
  EXPECT_EQ(p.control.GetWorkspaceEnd(), 20);
  EXPECT_EQ(p.view(), "0..100");
  p.control.SetWorkspaceEnd(80);
  p.drag({80, 120});  // past the view: the view follows by the same step
  EXPECT_EQ(p.control.GetWorkspaceEnd(), 120);
  EXPECT_EQ(p.view(), "40..140");
  EXPECT_EQ(p.messages.back(), 1);
  p.control.SetVisibleStart(10);
  p.control.SetVisibleEnd(110);
  p.control.SetWorkspaceStart(20);
  p.messages.clear();
  p.drag({10, -30});  // the start to the frame start: the view moves left by as much
  EXPECT_EQ(p.control.GetWorkspaceStart(), 0);
  EXPECT_EQ(p.view(), "-10..90");
  EXPECT_EQ(p.messages, (std::vector<long>{0, 1}));
}

TEST(qrTimeline, DisabledIgnoresTheMouseAndCommandsRepaint) {
  RulerPanel p;
  p.control.DisableControl();
  p.drag({30, 60});
  EXPECT_EQ(p.control.GetValue(), 50);
  EXPECT_TRUE(p.messages.empty());
  p.control.EnableControl();
  p.control.SendMessage(kID, 1, eEventPlatform);  // a command with message 1 is passed on as 0
  EXPECT_EQ(p.messages, std::vector<long>{0});
  p.control.SendMessage(kID, 0, eEventPlatform);
  EXPECT_EQ(p.messages, std::vector<long>{0});
}

TEST(qrTimeline, InitializeResetsTheValues) {
  RulerPanel p(true);
  p.control.SetFarthestFrame(500);
  p.control.Initialize();
  EXPECT_EQ(p.control.GetValue(), 0);
  EXPECT_EQ(p.control.GetFrameStart(), 0);
  EXPECT_EQ(p.control.GetFrameEnd(), 150);
  EXPECT_EQ(p.control.GetWorkspaceEnd(), 150);
  EXPECT_EQ(p.view(), "0..150");
  EXPECT_FALSE(p.control.GetDisplayAsFrames());
  EXPECT_DOUBLE_EQ(p.control.GetFPS(), 30.0);
  EXPECT_TRUE(p.control.GetLimitToRange());
}

// Control coordinates: the active area starts at (5, 3); frame f at x 5 + f.
TEST(qrTimeline, LookOfRangesAndMarkers) {
  RulerPanel p;
  const PixelCase cases[] = {
      {"border", 4, 12, 0x000000},
      {"border shadow", 106, 12, 0x888888},
      {"in the frame range", 5 + 10, 21, 0xDDDDDD},
      {"after the frame range", 5 + 95, 21, 0x806464},
      {"in the work area", 5 + 60, 21, 0xC8C8C8},
      {"the current-frame tag", 5 + 50, 5, 0xFFFF00},
      {"its outline", 5 + 50, 3 - 3, 0x000000},
      {"the work-area start pennant", 5 + 20 + 2, 5, 0x005500},
      {"the work-area end pennant", 5 + 80 - 2, 5, 0xFF0000},
  };
  for (const PixelCase& c : cases) EXPECT_EQ(p.pixel(c.x, c.y), c.rgb) << c.what;
  p.control.DisableControl();  // the ranges stay, nothing to take hold of
  EXPECT_EQ(p.pixel(5 + 50, 5), 0xDDDDDDu);
  EXPECT_EQ(p.pixel(5 + 20 + 2, 5), 0xDDDDDDu);
  EXPECT_EQ(p.pixel(5 + 60, 21), 0xDDDDDDu);
  EXPECT_EQ(p.pixel(5 + 95, 21), 0x806464u);
}

TEST(qrTimeline, LookOfTicks) {
  RulerPanel p(true);  // all light grey
  p.control.SetFrameEnd(300);
  p.control.SetValue(250);  // the markers out of the view
  p.control.SetVisibleStart(0);
  p.control.SetVisibleEnd(100);
  p.control.SetWorkspaceStart(200);
  p.control.SetWorkspaceEnd(200);
  p.control.UpdateControl();
  // "100" fits about five times: a tick every 25 frames, 3 pixels long.
  for (int f : {25, 50, 75}) {
    EXPECT_EQ(p.pixel(5 + f, 3), 0x000000u) << f;
    EXPECT_EQ(p.pixel(5 + f, 5), 0x000000u) << f;
    EXPECT_EQ(p.pixel(5 + f, 6), 0xDDDDDDu) << f;
    EXPECT_EQ(p.pixel(5 + f + 1, 3), 0xDDDDDDu) << f;
  }
  EXPECT_EQ(p.pixel(5 + 40, 3), 0xDDDDDDu);
  // Each label is drawn under its tick: some black below it.
  for (int f : {25, 50, 75}) {
    bool ink = false;
    for (int x = f - 8; x <= f + 8; ++x)
      for (int y = 8; y < 21; ++y) ink = ink || p.pixel(5 + x, y) == 0;
    EXPECT_TRUE(ink) << f;
  }
}

TEST(qrTimeline, DegenerateSizesPaintWithoutFailing) {
  {
    ControlPanel<Ruler> thin(qrRect(0, 0, 8, 4));  // no active width
    thin.control.ZoomIn(-1);
    thin.control.UpdateControl();
    EXPECT_EQ(thin.control.GetFrameFromPos(40), thin.control.GetVisibleStart());
  }
  RulerPanel p;
  p.control.SetVisibleEnd(0);  // an empty view
  p.control.UpdateControl();
  p.control.SetDisplayAsFrames(false);
  p.control.SetFPS(0);
  p.control.SetVisibleStart(-2000000000);
  p.control.SetVisibleEnd(2000000000);
  p.control.UpdateControl();
  p.drag({50, 400, -400});
  EXPECT_GE(p.control.GetValue(), 0);
}

}  // namespace
