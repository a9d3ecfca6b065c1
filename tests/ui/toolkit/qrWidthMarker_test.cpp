/*
 * Scripts mouse drags on a marker whose value is the pointer's x plus the scroll offset, held
 * between a minimum and a maximum. The tests compare the messages the parent receives with the
 * final value, then check how the setters treat limits and how the triangle is drawn.
 */
#include "ui/toolkit/qrWidthMarker.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/ui/toolkit/ToolkitHarness.h"

using namespace toolkittest;

namespace {

constexpr long kID = 26;

// A strip 180 wide; the marker's own x is its value minus the scroll offset.
struct MarkerPanel : ControlPanel<qrWidthMarker> {
  // Minimum 50, maximum 10000 and starting value 80; the cases below rely on these.
  MarkerPanel() : ControlPanel(qrRect(10, 20, 190, 40), kID, 50.0, 10000.0, 80.0) {}
  // Press at the first x, move through the others and release at the last,
  // at y (the strip is 20 high).
  void drag(const std::vector<int>& xs, bool shift = false, int y = 5) {
    // The press is at y 5 whatever y is passed, so it lands in the strip even when the release is
    // meant to miss it.
    s.screen.mouseDown(screenX(xs.front()), screenY(5));
    for (size_t i = 1; i < xs.size(); ++i) s.screen.mouseMove(screenX(xs[i]), screenY(y));
    // Shift goes down only after the moves, so the release alone sees it.
    if (shift) s.screen.keyDown(platform::HostKey::LeftShift);
    s.screen.mouseUp(screenX(xs.back()), screenY(y));
    if (shift) s.screen.keyUp(platform::HostKey::LeftShift);
    s.run();
    s.screen.wait(60);
  }
};

TEST(qrWidthMarker, DragScriptsMessagesAndValue) {
  struct Case {
    const char* what;
    int scroll;
    double max;
    bool disabled;
    std::vector<int> xs;  // press, moves, release
    bool shift;
    int releaseY;
    std::vector<long> messages;
    double value;
  };
  // A press sends 1 and then 0, each move sends 0, and a release inside the strip without Shift
  // sends a last 0. So {100, 20} gives 1, 0, 0, 0. In the first case x 120 plus scroll 30 reads
  // 150.
  const Case cases[] = {
      {"press at 120 scrolled by 30", 30, 10000, false, {120}, false, 5, {1, 0, 0}, 150},
      {"drag left of the minimum holds it", 0, 10000, false, {100, 20}, false, 5, {1, 0, 0, 0}, 50},
      {"reaching the maximum holds it", 0, 120, false, {100, 170}, false, 5, {1, 0, 0, 0}, 120},
      {"release with Shift after a drag is quiet", 0, 10000, false, {100, 130}, true, 5, {1, 0, 0}, 130},
      {"release below the strip sends no release message", 0, 10000, false, {100, 100}, false, 60, {1, 0, 0}, 100},
      {"disabled ignores the mouse", 0, 10000, true, {100, 130}, false, 5, {}, 80},
  };
  for (const Case& c : cases) {
    MarkerPanel p;
    p.control.SetScrollOffset(c.scroll);
    p.control.SetMax(c.max);
    if (c.disabled) p.control.DisableControl();
    p.drag(c.xs, c.shift, c.releaseY);
    EXPECT_EQ(p.messages, c.messages) << c.what;
    EXPECT_DOUBLE_EQ(p.control.GetValue(), c.value) << c.what;
    EXPECT_FALSE(p.control.IsDragging()) << c.what;
  }
}

TEST(qrWidthMarker, ADragReportsUnderTheMarkersOwnIdentifier) {
  MarkerPanel p;
  EXPECT_EQ(p.control.GetCommandID(), kID);
  std::vector<long> senders;
  p.top.onCommand = [&senders](qrEvent& e) { senders.push_back(e.m_SenderID); };
  p.drag({100, 130});
  // Needed because two empty lists would compare equal below and prove nothing.
  ASSERT_FALSE(senders.empty());
  EXPECT_EQ(senders, std::vector<long>(senders.size(), kID));
}

TEST(qrWidthMarker, SettersAndTheNextDragClamp) {
  MarkerPanel p;
  p.control.SetValue(20000);
  EXPECT_DOUBLE_EQ(p.control.GetValue(), 20000);  // stored unclamped
  EXPECT_TRUE(p.messages.empty());
  // The press at 60 replaces the stored 20000, and the move to 40 is held at the minimum of 50.
  p.drag({60, 40});
  EXPECT_DOUBLE_EQ(p.control.GetValue(), 50);
  // 1e30 does not fit an int, so the position is capped at 1000000000 before it is converted.
  p.control.SetValue(1e30);  // far off any strip: drawn at the end of the int range
  EXPECT_EQ(p.control.GetIndicatorCenter(), 1000000000);
  p.control.SetValue(30);
  // Unlike SetValue, SetMin adjusts at once: the stored 30 is raised to 40.
  p.control.SetMin(40);
  EXPECT_DOUBLE_EQ(p.control.GetValue(), 40);
}

TEST(qrWidthMarker, TriangleLookAndDisabledBackground) {
  MarkerPanel p;
  // The triangle reaches 6 to either side of its point, hence 93 and 105.
  p.control.SetValue(99.9);  // truncated: the point stands at x 99
  EXPECT_EQ(p.control.GetIndicatorCenter(), 99);
  EXPECT_EQ(p.control.GetIndicatorLeft(), 93);
  EXPECT_EQ(p.control.GetIndicatorRight(), 105);
  EXPECT_EQ(p.control.GetIndicatorBottom(), 20);
  // Taken well right of the triangle while the control is enabled. Once it is disabled, the
  // triangle's pixels must match this colour, so nothing of it remains visible there.
  const uint32_t background = p.pixel(150, 15);
  EXPECT_EQ(p.pixel(99, 5), 0xDDDDDDu);   // inside the fill
  EXPECT_EQ(p.pixel(99, 10), 0x000000u);  // the point's frame
  EXPECT_EQ(p.pixel(99, 12), background);
  p.control.DisableControl();
  EXPECT_EQ(p.pixel(99, 5), background);
  EXPECT_EQ(p.pixel(99, 10), background);
}

}  // namespace
