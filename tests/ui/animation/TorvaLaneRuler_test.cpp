// The ruler over the lanes: it follows the view and the time marker, shares
// the lanes' scale, and a double click on a lane adds a pose at the frame
// the ruler reads under the pointer.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/ui/animation/LaneTestSupport.h"
#include "ui/animation/qrTimeline.h"

namespace {

class LaneRulerTest : public lanetest::LaneTest {
 protected:
  qrTimeline* ruler() { return area()->GetTimeline(); }
  // A double click at lane column x of the row.
  void doubleClick(int row, long x) {
    qrEvent event(lane(row), nullptr, Point{0, 0}, 0, eEventMouseDown);
    event.m_Point.SetPoint(x, 5);
    lane(row)->OnDoubleClick(event);
  }
  bool logged(const std::string& line) {
    return std::find(window->log.begin(), window->log.end(), line) != window->log.end();
  }
};

TEST_F(LaneRulerTest, TheRulerSitsOverTheLanesAndFollowsTheView) {
  addRow("P0-9");
  qrRect rect;
  ruler()->GetWindowRect(rect);
  EXPECT_EQ(rect.Left(), kLaneLeft - 5);
  EXPECT_EQ(rect.Top(), 0);
  EXPECT_EQ(rect.Right(), kLaneLeft + 48 + 6);
  EXPECT_EQ(rect.Bottom(), TorvaMultiTrackControl::TimelineHeight);
  lane(0)->GetWindowRect(rect);
  EXPECT_EQ(rect.Top(), TorvaMultiTrackControl::kRowsTop);
  EXPECT_EQ(ruler()->GetVisibleStart(), 0);
  EXPECT_EQ(ruler()->GetVisibleEnd(), 47);
  EXPECT_EQ(ruler()->GetFrameEnd(), 100);
  EXPECT_EQ(ruler()->GetValue(), 95);
  // One time scale: every frame the lane places, the ruler reads back.
  for (int frame : {0, 1, 17, 46, 47}) EXPECT_EQ(ruler()->GetTrackFrameFromPos(lane(0)->CalcFrameX(frame)), frame);
  window->SetFrame(12, false);
  EXPECT_EQ(ruler()->GetValue(), 12);
  tracks().SetVisibleFrameStart(20);
  tracks().SetVisibleFrameEnd(67);
  tracks().RecalcSegmentSizes(nullptr);
  EXPECT_EQ(ruler()->GetVisibleStart(), 20);
  EXPECT_EQ(ruler()->GetVisibleEnd(), 67);
}

TEST_F(LaneRulerTest, DoubleClickAddsAPoseWhereTheRulerReads) {
  struct Case {
    const char* what;
    int now;  // the current frame before the click
    int viewStart, viewEnd;
    long x;      // lane column
    int marker;  // the time marker after
    const char* lane;
  } const cases[] = {
      {"far from the current frame: the pose starts under the pointer", 95, 0, 47, 30, 30, "P0-9 T10-29 P30-59*!"},
      {"within 10 pixels of the current frame: at the current frame", 35, 0, 47, 30, 35, "P0-9 T10-34 P35-64*!"},
      {"10 pixels away still counts as near", 40, 0, 47, 30, 40, "P0-9 T10-39 P40-69*!"},
      {"11 pixels away does not", 41, 0, 47, 30, 30, "P0-9 T10-29 P30-59*!"},
      {"a scrolled view reads the ruler's frames", 95, 20, 67, 30, 50, "P0-9 T10-49 P50-79*!"},
      // The ruler rounds to the nearest frame (59.4 by the lane's own sums).
      {"two frames a pixel", 95, 0, 94, 30, 60, "P0-9 T10-59 P60-89*!"},
  };
  for (const Case& c : cases) {
    // A row of its own, the only one selected.
    const int row = addRow("P0-9*");
    tracks().SetVisibleFrameStart(c.viewStart);
    tracks().SetVisibleFrameEnd(c.viewEnd);
    tracks().RecalcSegmentSizes(nullptr);
    park(c.now);
    window->log.clear();
    doubleClick(row, c.x);
    EXPECT_EQ(window->GetTimeMarker(), c.marker) << c.what;
    // The click moves the marker before the pose is asked for.
    const auto asked = std::find(window->log.begin(), window->log.end(), "AddPose 0");
    EXPECT_NE(asked, window->log.end()) << c.what;
    EXPECT_EQ(std::find(window->log.begin(), asked, "SetFrame " + std::to_string(c.marker)) != asked, c.marker != c.now)
        << c.what;
    EXPECT_EQ(laneText(row), c.lane) << c.what;
    lane(row)->SetSelected(false);
  }
}

TEST_F(LaneRulerTest, DoubleClickOnALockedLaneOnlyBeeps) {
  addRow("P0-9*");
  for (int lock : {0, 2}) {
    lane(0)->GetTrack()->lock = lock;
    window->log.clear();
    const int beeps = screen.beeps();
    doubleClick(0, 30);
    EXPECT_EQ(screen.beeps(), beeps + 1) << lock;
    EXPECT_TRUE(window->log.empty()) << lock;
    EXPECT_EQ(laneText(0), "P0-9*") << lock;
    EXPECT_EQ(window->GetTimeMarker(), 95) << lock;
  }
}

}  // namespace
