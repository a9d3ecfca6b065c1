#include "ui/toolkit/qrDirectionKnob.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ui/toolkit/DragPanel.h"

using namespace toolkittest;

namespace {

constexpr long kID = 10;

// 185 x 100: R = 50, dial centre (135, 50); fields at (10, 20) and (45, 20).
struct KnobUnderTest : qrDirectionKnob {
  KnobUnderTest(qrRect& r, qrWindow* parent, double start, double end, bool doubleKnob)
      : qrDirectionKnob("Angle", r, parent, kID, start, end, doubleKnob, true) {}
};

struct KnobPanel : DragPanel<KnobUnderTest> {
  KnobPanel(double start, double end, bool doubleKnob) : DragPanel(qrRect(0, 0, 185, 100), start, end, doubleKnob) {}
};

// Bearings of the pixels the cases use, seen from (135, 50) with the
// control's degree factor.
constexpr double kAt142_11 = 10.175510692728972, kAt128_11 = 349.82448930727105;
constexpr double kAt145_11 = 14.381394378646357, kAt173_62 = 107.52556678533816;
constexpr double kAt121_12 = 339.77514086759675, kAt121_88 = 200.22486179139173;
constexpr double kAt163_22 = 44.99999933525288, kAt138_10 = 4.289153265459045;

TEST(qrDirectionKnob, PressesDragsAndSnapping) {
  const auto shift = std::optional(platform::HostKey::LeftShift);
  const std::optional<platform::HostKey> none;
  struct Case {
    const char* what;
    double start, end;
    bool doubleKnob;
    int x0, y0, x1, y1;
    std::optional<platform::HostKey> held;
    int drag;
    double offset, endStart, endEnd;
    const char* field;
  };
  const Case cases[] = {
      {"top reads 0", 0, 360, false, 100, 50, 135, 10, shift, 1, 0, 0, 360, "0"},
      {"right, snapped", 0, 360, false, 175, 50, 175, 50, none, 1, 0, 90, 360, "90"},
      {"right, Shift", 0, 360, false, 175, 50, 175, 50, shift, 1, 0, 89.99999867050576, 360, "89"},
      {"below, Shift", 0, 360, false, 135, 90, 135, 90, shift, 1, 0, 179.99999734101152, 360, "179"},
      {"left, Shift", 0, 360, false, 95, 50, 95, 50, shift, 1, 0, 270.00000132949424 - 360, 360, "-89"},
      {"centre reads 90", 0, 360, false, 135, 50, 135, 50, none, 1, 0, 90, 360, "90"},
      {"grab at 15, drag to 108 snaps", 0, 360, false, 145, 11, 173, 62, none, 1, kAt145_11, 90, 360, "90"},
      {"grab at 15, drag to 108 with Shift", 0, 360, false, 145, 11, 173, 62, shift, 1, kAt145_11,
       kAt173_62 - kAt145_11, 360, "93"},
      {"knob at 5 grabbed from 350", 5, 360, false, 128, 11, 128, 11, none, 1, kAt128_11 - 365, 5, 360, "5"},
      {"knob at 350 turns to past 360", 350, 360, false, 138, 10, 138, 10, shift, 1, 0, 360 + kAt138_10, 360, "364"},
      {"drag clockwise through 360", 350, 360, false, 128, 11, 142, 11, shift, 1, kAt128_11 - 350,
       350 + (kAt142_11 + 360 - kAt128_11), 360, "370"},
      {"single at 100 pressed at 340", 100, 0, false, 121, 12, 121, 12, none, 1, 0, kAt121_12 - 360, 0, "-20"},
      {"double, inside the arc drags both", 0, 90, true, 163, 22, 175, 50, shift, 3, kAt163_22,
       89.99999867050576 - kAt163_22, 90 + 89.99999867050576 - kAt163_22, "44"},
      {"double, the end is nearer", 0, 90, true, 121, 88, 121, 88, shift, 2, 0, 0, kAt121_88, "0"},
  };
  for (const Case& c : cases) {
    LiveScope live(false);
    KnobPanel p(c.start, c.end, c.doubleKnob);
    p.drag(c.x0, c.y0, c.x1, c.y1, c.held);
    EXPECT_EQ(p.control.DragState(), c.drag) << c.what;
    EXPECT_NEAR(p.control.GrabOffset(), c.offset, 1e-9) << c.what;
    EXPECT_NEAR(p.control.GetStartValue(), c.endStart, 1e-9) << c.what;
    EXPECT_NEAR(p.control.GetEndValue(), c.endEnd, 1e-9) << c.what;
    EXPECT_EQ(p.control.Field(0)->Text(), c.field) << c.what;
    // Shift makes the drag report live: the press's first move and a
    // further move each send 0 before the release's.
    std::vector<long> messages{-12345, 0};
    if (c.held && (c.x0 != c.x1 || c.y0 != c.y1)) messages.push_back(0);
    if (c.held) messages.push_back(0);
    EXPECT_EQ(p.messages, messages) << c.what;
  }
}

TEST(qrDirectionKnob, LiveMessagesAndDisabled) {
  {
    LiveScope live(true);
    KnobPanel p(0, 360, false);
    p.drag(145, 11, 173, 62);
    // The press, its first move, the drag and the release inside.
    EXPECT_EQ(p.messages, (std::vector<long>{-12345, 0, 0, 0}));
  }
  KnobPanel p(0, 360, false);
  p.control.DisableControl();
  p.drag(175, 50, 175, 50);
  EXPECT_EQ(p.control.GetStartValue(), 0);
  EXPECT_TRUE(p.messages.empty());
}

TEST(qrDirectionKnob, FieldsFollowTheKnobKind) {
  LiveScope live(false);
  KnobPanel p(12.7, 300, false);
  EXPECT_EQ(p.control.Field(1), nullptr);
  p.control.SetDoubleKnob(true);
  ASSERT_NE(p.control.Field(1), nullptr);
  EXPECT_EQ(p.control.Field(0)->Text(), "12");
  EXPECT_EQ(p.control.Field(1)->Text(), "300");
  std::vector<bool> steps;
  for (int i = 0; i < 3; ++i) steps.push_back(p.control.ActivateNext());
  EXPECT_EQ(steps, (std::vector<bool>{true, true, false}));

  p.control.Field(1)->SetText("45.5");
  p.control.Field(1)->SendControlMessage(1, eEventPlatform);
  EXPECT_DOUBLE_EQ(p.control.GetEndValue(), 45.5);
  EXPECT_EQ(p.messages, std::vector<long>{1});

  p.control.SetDoubleKnob(false);
  EXPECT_EQ(p.control.Field(1), nullptr);
  EXPECT_EQ(p.control.Field(0)->Text(), "12");
}

TEST(qrDirectionKnob, ArrowsPointAlongTheirAngles) {
  // The start arrow's tip reaches 0.9 R = 45 from the centre along its angle.
  KnobPanel p(90, 360, false);
  EXPECT_EQ(p.pixel(175, 50), 0x2DA400u);
  EXPECT_NE(p.pixel(135, 12), 0x2DA400u);
  p.control.SetStartValue(0);
  EXPECT_EQ(p.pixel(135, 12), 0x2DA400u);
}

// A double knob from 0 to 90: the arc runs along the dial between the two
// arrows in blue, dark blue while it is dragged (read off the screen from
// inside the press), and nowhere else on the dial.
TEST(qrDirectionKnob, ArcOnTheScreen) {
  constexpr uint32_t kBlue = 0x2D62E8, kDark = 0x1731BE;
  const LiveScope live(true);
  ControlPanel<PressSampler<KnobUnderTest>> p(qrRect(0, 0, 185, 100), 0.0, 90.0, true);
  // 46 pixels from the centre, inside the arc's 4-pixel band.
  EXPECT_EQ(p.screenPixel(167, 17), kBlue) << "at 45 degrees";
  EXPECT_EQ(p.screenPixel(175, 27), kBlue) << "at 60 degrees";
  EXPECT_NE(p.screenPixel(102, 83), kBlue) << "at 225 degrees, outside the arc";
  EXPECT_NE(p.screenPixel(89, 50), kBlue) << "at 270 degrees";
  std::vector<uint32_t> during;
  p.control.duringMove = [&] {
    if (p.control.IsButtonDown()) during.push_back(p.screenPixel(167, 17));
  };
  // A press inside the arc grabs it; Shift keeps the small turn unsnapped.
  p.s.screen.keyDown(platform::HostKey::LeftShift);
  p.s.screen.mouseDown(p.screenX(153), p.screenY(32));
  p.s.screen.mouseMove(p.screenX(154), p.screenY(32));
  p.s.screen.mouseUp(p.screenX(154), p.screenY(32));
  p.s.run();
  p.s.screen.keyUp(platform::HostKey::LeftShift);
  p.s.run();
  ASSERT_FALSE(during.empty());
  EXPECT_EQ(during.back(), kDark);
  EXPECT_EQ(p.screenPixel(167, 17), kBlue);
  EXPECT_NE(p.control.GetStartValue(), 0) << "the arc turned both arrows";
}

}  // namespace
