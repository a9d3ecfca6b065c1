/*
 * Drives the rotation control with scripted presses and drags and checks the part grabbed, the
 * three angles and the messages sent to the parent. A DragPanel hosts the control, plays the mouse
 * and collects the messages, while LiveScope sets for its lifetime whether a drag reports as it
 * goes. Where the press lands decides which axis turns; the movement then adds one degree a pixel
 * to the angle.
 */
#include "ui/toolkit/qrRotation.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/ui/toolkit/DragPanel.h"

using namespace toolkittest;

namespace {

constexpr long kID = 8;

// Client 120 x 145, caption width 35: R = 40, centre (80, 40), fields from
// (65, 85).
struct RotationUnderTest : qrRotation {
  RotationUnderTest(qrRect& r, qrWindow* parent) : qrRotation("Turn", r, parent, kID, 0, 0, 0, 35, true) {}
};

struct RotationPanel : DragPanel<RotationUnderTest> {
  RotationPanel() : DragPanel(qrRect(0, 0, 120, 145)) {}
};

TEST(qrRotation, GrabZonesAndDrags) {
  struct Case {
    const char* what;
    double startX;
    int x0, y0, x1, y1;
    bool control;
    int grab;
    double x, y, z;
    std::vector<long> messages;
  };
  // The grab codes are 0 for nothing, 1 for the inside, 2 for the vertical ring (X), 3 for the
  // horizontal ring (Y) and 4 for the rim (Z). Right along the rim turns Z negative. Angles are
  // not wrapped: 350 plus 30 down gives 380. A release at y 160, below the 145 high client, still
  // counts in full: 160 - 40 = 120. A press that grabs nothing sends the same two messages as the
  // others.
  const Case cases[] = {
      {"60 from the centre grabs nothing", 0, 20, 40, 30, 60, false, 0, 0, 0, 0, {-12345, 0}},
      {"rim 30 right", 0, 115, 40, 145, 40, false, 4, 0, 0, -30, {-12345, 0}},
      {"horizontal ring 15 left", 0, 80, 58, 65, 58, false, 3, 0, -15, 0, {-12345, 0}},
      {"vertical ring 25 down", 0, 98, 40, 98, 65, false, 2, 25, 0, 0, {-12345, 0}},
      {"inside 10 down 20 right", 0, 85, 45, 105, 55, false, 1, 10, 20, 0, {-12345, 0}},
      {"inside with Control turns Z", 0, 85, 45, 105, 55, true, 1, 0, 0, 20, {-12345, 0}},
      {"past 360", 350, 98, 40, 98, 70, false, 2, 380, 0, 0, {-12345, 0}},
      {"released outside", 0, 98, 40, 98, 160, false, 2, 120, 0, 0, {-12345, 0}},
  };
  for (const Case& c : cases) {
    LiveScope live(false);
    RotationPanel p;
    ASSERT_EQ(p.control.Radius(), 40);
    p.control.SetXVal(c.startX);
    // The control's Control key is the host's left Super key.
    p.drag(c.x0, c.y0, c.x1, c.y1, c.control ? std::optional(platform::HostKey::LeftSuper) : std::nullopt);
    expectDragResult(p.control, c.grab, c.x, c.y, c.z, c.what);
    EXPECT_EQ(p.messages, c.messages) << c.what;
  }
}

TEST(qrRotation, LiveDragFieldsAndDoubleClick) {
  LiveScope live(true);
  RotationPanel p;
  p.drag(115, 40, 145, 40);
  EXPECT_EQ(p.control.Field(2)->Text(), "-30");
  // One message more than without live dragging: the move itself reports too.
  EXPECT_EQ(p.messages, (std::vector<long>{-12345, 0, 0}));

  p.control.SetXVal(725.8);
  // Fields show whole degrees cut toward zero, and more than two full turns are kept as they are.
  EXPECT_EQ(p.control.Field(0)->Text(), "725");
  p.control.SetYVal(-725.8);
  EXPECT_EQ(p.control.Field(1)->Text(), "-725");

  p.messages.clear();
  // A double click inside the ball sets all three angles to zero, including the Z of -30 left by
  // the drag. Both of its presses report.
  p.doubleClick(85, 45);
  EXPECT_EQ(p.control.GetValue().x, 0);
  EXPECT_EQ(p.control.GetValue().y, 0);
  EXPECT_EQ(p.control.GetValue().z, 0);
  EXPECT_EQ(p.messages, (std::vector<long>{-12345, 0, -12345, 0}));
}

TEST(qrRotation, DisabledIgnoresPresses) {
  RotationPanel p;
  p.control.DisableControl();
  p.drag(115, 40, 145, 40);
  EXPECT_DOUBLE_EQ(p.control.GetZVal(), 0);
  EXPECT_TRUE(p.messages.empty());
}

}  // namespace

namespace {

TEST(qrRotation, RingColours) {
  RotationPanel p;
  // With centre (80, 40) and R = 40, the ring's top is at y 0 and the other ring's left end at x
  // 40.
  EXPECT_EQ(p.pixel(80, 0), 0xFE0C0Cu);   // the vertical ring's top, over the rim
  EXPECT_EQ(p.pixel(40, 40), 0x1FC51Cu);  // the horizontal ring's left end
  // 25 left and 25 down is about 35 from the centre, so still inside the rim.
  EXPECT_EQ(p.pixel(55, 65), 0xFFFFFFu);  // the ball
}

}  // namespace
