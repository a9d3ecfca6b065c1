// The animation panes' controls worked by clicks on the headless screen,
// beside an animation window with a track of three segments: a press holds
// playback until the release and brings the frame to the first frame of the
// primary selected segment, whether the control is enabled or not.
#include "ui/controls/TorvaInteractionControls.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/ui/animation/LaneTestSupport.h"
#include "tests/ui/toolkit/ToolkitHarness.h"
#include "ui/animation/TorvaAnimPane.h"
#include "ui/controls/TorvaDirectionControl.h"

namespace {

// A control that lets the test look at the animation window while the
// mouse moves over it, the press included.
template <class Control>
using Sampling = toolkittest::PressSampler<Control>;

class InteractionTest : public lanetest::LaneTest {
 protected:
  void SetUp() override {
    LaneTest::SetUp();
    // The advanced layout shows the segment pane, in which the pane sits.
    window->SendMessage(TorvaAnimWindow::kAdvancedID, 0, eEventPlatform);
    // The pane: where the animation window's panes sit, in its segment pane,
    // right of the track area and with the window tall enough to show it.
    window->ResizeWindow(600, 420);
    qrRect frame = paneFrame();
    pane = std::make_unique<qrWindow>(frame, window->SegmentPane(), "pane");
    window->ShowWindow();
    row = addRow("P0-9 T10-19 P20-29");
    park(40);
    window->StartPlaying();
  }
  void TearDown() override {
    pane.reset();
    LaneTest::TearDown();
  }
  static qrRect paneFrame() { return qrRect(300, 0, 580, 225); }
  // The screen point of a point of the pane.
  Point global(qrWindow* control, long x, long y) {
    qrRect r;
    control->GetWindowRectGlobal(&r);
    WindowRef top = control->FindTopParent()->GetPlatformWindow();
    return Point{static_cast<int16_t>(top->content.top + r.Top() + y),
                 static_cast<int16_t>(top->content.left + r.Left() + x)};
  }
  void run() {
    screen.runUntilIdle([](EventRecord& e) { qrEvent::HandleEvent(&e, true, false, nullptr, nullptr); });
  }
  // Presses the middle of the control, moves a pixel and lets go.
  void press(qrWindow* control) {
    qrRect r;
    control->GetWindowRect(r);
    const Point p = global(control, r.Width() / 2, r.Height() / 2);
    const int x = p.h, y = p.v;
    screen.mouseDown(x, y);
    screen.mouseMove(x + 1, y);
    screen.mouseUp(x + 1, y);
    run();
    screen.wait(60);
  }
  void selectPrimary(int i) {
    bar(row, i)->SetSelected(true);
    bar(row, i)->SetPrimarySelection(true);
  }

  std::unique_ptr<qrWindow> pane;
  int row = 0;
};

// The three controls that hold playback, each made in the pane.
struct Made {
  qrWindow* control;
  std::function<void(std::function<void()>)> sample;
};
using Maker = std::function<Made(qrWindow*)>;

// The constructors take the rectangle and parent in different places.
Maker checkbox() {
  return [](qrWindow* parent) {
    qrRect r(20, 20, 120, 40);
    auto* c = new Sampling<TorvaCheckboxControl>(r, parent, "Loop", 7, true, false, nullptr);
    return Made{c, [c](std::function<void()> f) { c->duringMove = std::move(f); }};
  };
}
Maker knob() {
  return [](qrWindow* parent) {
    qrRect r(20, 20, 90, 90);
    auto* c = new Sampling<TorvaDirectionKnobControl>("Spin", r, parent, 8, 0.0, 90.0, false, false);
    return Made{c, [c](std::function<void()> f) { c->duringMove = std::move(f); }};
  };
}
Maker sphere() {
  return [](qrWindow* parent) {
    qrRect r(20, 20, 80, 80);
    auto* c = new Sampling<TorvaDirectionControl>("Light", r, parent, 9, 10.0, 20.0, true);
    return Made{c, [c](std::function<void()> f) { c->duringMove = std::move(f); }};
  };
}

Maker slider() {
  return [](qrWindow* parent) {
    qrRect r(20, 20, 220, 40);
    auto* c = new Sampling<TorvaSliderControl>("Size", r, parent, 10, 0.0, 100.0, 50.0, 1, qrSlider::eTextLeft, false,
                                               false, false, false, 0, false);
    return Made{c, [c](std::function<void()> f) { c->duringMove = std::move(f); }};
  };
}
Maker rotation() {
  return [](qrWindow* parent) {
    qrRect r(20, 20, 120, 140);
    auto* c = new Sampling<TorvaRotationControl>("Turn", r, parent, 11, 0.0, 0.0, 0.0, 40, false, false);
    return Made{c, [c](std::function<void()> f) { c->duringMove = std::move(f); }};
  };
}
Maker scale() {
  return [](qrWindow* parent) {
    qrRect r(20, 20, 120, 120);
    auto* c = new Sampling<TorvaScaleControl>("Size", r, parent, 12, 1.0, 1.0, 1.0, false, false);
    return Made{c, [c](std::function<void()> f) { c->duringMove = std::move(f); }};
  };
}

TEST_F(InteractionTest, APressHoldsPlaybackAndMovesToTheSelectedSegmentsFirstFrame) {
  struct Case {
    const char* what;
    Maker make;
    bool disabled;
  };
  const Case cases[] = {
      {"check box", checkbox(), false}, {"disabled check box", checkbox(), true},
      {"knob", knob(), false},          {"disabled knob", knob(), true},
      {"sphere", sphere(), false},      {"disabled sphere", sphere(), true},
      {"slider", slider(), false},      {"disabled slider", slider(), true},
      {"rotation", rotation(), false},  {"disabled rotation", rotation(), true},
      {"scale", scale(), false},        {"disabled scale", scale(), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Made made = c.make(pane.get());
    std::unique_ptr<qrWindow> owned(made.control);
    if (c.disabled) static_cast<qrControl*>(made.control)->DisableControl();
    selectPrimary(1);
    park(40);
    window->StartPlaying();
    bool heldDuringPress = false;
    made.sample([&] { heldDuringPress = heldDuringPress || !window->AmIPlaying(); });
    press(made.control);
    EXPECT_TRUE(heldDuringPress);
    EXPECT_EQ(window->GetTimeMarker(), 10);
    EXPECT_EQ(tracks().GetCurrFrame(), 10);
    // The release lifts the hold: playback goes on.
    EXPECT_FALSE(window->IsInteracting());
    EXPECT_TRUE(window->AmIPlaying());
  }
}

TEST_F(InteractionTest, WithoutASelectedSegmentAPressMovesNoFrame) {
  std::unique_ptr<qrWindow> control(checkbox()(pane.get()).control);
  window->log.clear();
  press(control.get());
  EXPECT_EQ(window->GetTimeMarker(), 40);
  EXPECT_EQ(tracks().GetCurrFrame(), 40);
  for (const std::string& line : window->log) EXPECT_NE(line.rfind("SetFrame", 0), 0u) << line;
}

TEST_F(InteractionTest, TheFirstTrackWithAPrimarySelectedSegmentDecides) {
  const int second = addRow("P0-4 P30-35");
  bar(second, 1)->SetSelected(true);
  bar(second, 1)->SetPrimarySelection(true);
  selectPrimary(2);
  std::unique_ptr<qrWindow> control(knob()(pane.get()).control);
  press(control.get());
  EXPECT_EQ(window->GetTimeMarker(), 20);
}

// A press beside a slider's thumb changes the value at once: by then
// playback holds and the frame is the segment's first, so the change lands
// on the segment's pose.
TEST_F(InteractionTest, ASlidersValueChangesOnlyOnceTheFrameIsTheSegmentsFirst) {
  const bool realtime = qrEvent::m_RealtimeSliders;
  qrEvent::m_RealtimeSliders = true;
  struct Seen {
    long message;
    bool held;
    int frame;
  };
  std::vector<Seen> seen;
  class Pane : public qrWindow {
   public:
    Pane(qrRect& r, qrWindow* parent, std::function<void(qrEvent&)> f)
        : qrWindow(r, parent, "pane"), onCommand(std::move(f)) {}
    bool OnCommand(qrEvent& e) override {
      onCommand(e);
      return true;
    }
    std::function<void(qrEvent&)> onCommand;
  };
  // In the fixture's pane's place.
  pane->HideWindow();
  qrRect frame = paneFrame();
  Pane recording(frame, window->SegmentPane(), [&](qrEvent& e) {
    seen.push_back({e.m_Message, !window->AmIPlaying(), window->GetTimeMarker()});
  });
  std::unique_ptr<qrWindow> control(slider()(&recording).control);
  auto* s = static_cast<TorvaSliderControl*>(control.get());
  selectPrimary(1);
  park(40);
  window->StartPlaying();
  run();
  // Far right of the bar, away from the thumb in the middle.
  qrRect r;
  control->GetWindowRect(r);
  const Point p = global(control.get(), r.Width() - 12, r.Height() / 2);
  screen.mouseDown(p.h, p.v);
  screen.mouseUp(p.h, p.v);
  run();
  qrEvent::m_RealtimeSliders = realtime;
  EXPECT_GT(s->GetValue(), 50.0);
  ASSERT_FALSE(seen.empty());
  for (const Seen& x : seen) {
    SCOPED_TRACE(x.message);
    EXPECT_TRUE(x.held);
    EXPECT_EQ(x.frame, 10);
  }
}

}  // namespace
