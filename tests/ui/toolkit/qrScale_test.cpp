/*
 * Checks the scale control, a drawn cube whose edges are dragged to change three values, with a
 * number field for each. The tests cover the corner layout, what each grab zone changes, typed
 * entry, focus order and colours. Presses, drags and pixel probes use the same client coordinates
 * as the corners listed below. A drag works in proportion to the value it started from, and
 * DragPanel gathers the messages that reach the parent.
 */
#include "ui/toolkit/qrScale.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/ui/toolkit/DragPanel.h"

using namespace toolkittest;

namespace {

constexpr long kID = 7;

// Client 140 x 100: s = 50, cube front face centre (27, 68); corners
// p0 (2, 43), p1 (27, 18), p2 (76, 18), p3 (76, 67), p4 (52, 93), p5 (2, 93),
// p6 (52, 43); fields at (107, 32).
// The toolkit's panel passes the rectangle and the parent first.
struct ScaleUnderTest : qrScale {
  // X, Y and Z start at 100, 50 and 200; three different values show which one a drag has changed.
  ScaleUnderTest(qrRect& r, qrWindow* parent) : qrScale("Scale", r, parent, kID, 100, 50, 200, true) {}
};

struct ScalePanel : DragPanel<ScaleUnderTest> {
  ScalePanel() : DragPanel(qrRect(10, 10, 150, 110)) {}
};

TEST(qrScale, LayoutCorners) {
  ScalePanel p;
  // The first six corners run round the outline; the last, (52, 43), is the inner one where the
  // three visible faces meet.
  const std::vector<std::pair<long, long>> want = {{2, 43}, {27, 18}, {76, 18}, {76, 67}, {52, 93}, {2, 93}, {52, 43}};
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(p.control.Corner(i).x(), want[i].first) << i;
    EXPECT_EQ(p.control.Corner(i).y(), want[i].second) << i;
  }
}

TEST(qrScale, DragsGrabZonesAndMessages) {
  using Key = std::optional<platform::HostKey>;
  struct Case {
    const char* what;
    bool live;
    int x0, y0, x1, y1;
    Key held;
    int grab;
    double x, y, z;
    std::vector<long> messages;
  };
  const Key none;
  const Key control = platform::HostKey::LeftSuper;
  const Key shift = platform::HostKey::LeftShift;
  // A pixel is worth half a percent of the starting value: 50 right takes X from 100 to 125, 20 up
  // takes Z from 200 to 220, and 200 down reaches 0. Of a slanted move the larger part counts, so
  // 30 up and 10 right give 115. Inside the face all three grow by the same share, 10 percent for
  // 20 pixels; with Control they all take X's new value, 110. Shift changes nothing here, and a
  // live drag adds one message.
  const Case cases[] = {
      {"front top edge 50 right", false, 10, 43, 60, 43, none, 2, 125, 50, 200, {-12345, 0}},
      {"back top edge 50 left", false, 70, 18, 20, 18, none, 2, 75, 50, 200, {-12345, 0}},
      {"200 down gives 0", false, 10, 93, 10, 293, none, 2, 0, 50, 200, {-12345, 0}},
      {"30 up 10 right uses the 30", false, 40, 43, 50, 13, none, 2, 115, 50, 200, {-12345, 0}},
      {"vertical edge 40 down", false, 52, 70, 52, 90, none, 3, 100, 45, 200, {-12345, 0}},
      {"depth edge 20 up", false, 12, 33, 12, 13, none, 4, 100, 50, 220, {-12345, 0}},
      {"inside 20 right", false, 20, 60, 40, 60, none, 1, 110, 55, 220, {-12345, 0}},
      {"inside with Control", false, 20, 60, 40, 60, control, 1, 110, 110, 110, {-12345, 0}},
      {"outside the cube", false, 90, 5, 130, 5, none, 0, 100, 50, 200, {-12345, 0}},
      {"live drag", true, 10, 43, 60, 43, none, 2, 125, 50, 200, {-12345, 0, 0}},
      {"live, Shift held", true, 10, 43, 60, 43, shift, 2, 125, 50, 200, {-12345, 0, 0}},
      {"released outside", false, 10, 43, 10, 143, none, 2, 50, 50, 200, {-12345, 0}},
  };
  for (const Case& c : cases) {
    LiveScope live(c.live);
    ScalePanel p;
    p.drag(c.x0, c.y0, c.x1, c.y1, c.held);
    expectDragResult(p.control, c.grab, c.x, c.y, c.z, c.what);
    EXPECT_EQ(p.messages, c.messages) << c.what;
  }
}

TEST(qrScale, FieldsDoubleClickAndTypedEntry) {
  LiveScope live(false);
  ScalePanel p;
  p.control.SetXVal(99.9);
  EXPECT_EQ(p.control.Field(0)->Text(), "99");
  EXPECT_EQ(p.control.Field(2)->Text(), "200");
  // Setting a value from code updates the field but tells the parent nothing.
  EXPECT_TRUE(p.messages.empty());

  // A double click inside the front face brings X back from 99.9 to 100.
  p.doubleClick(20, 60);
  EXPECT_DOUBLE_EQ(p.control.GetXVal(), 100);
  EXPECT_EQ(p.control.Field(0)->Text(), "100");
  EXPECT_EQ(p.messages, (std::vector<long>{-12345, 0, -12345, 0}));

  struct Typed {
    const char* text;
    double x;
  };
  // The rows build on each other, as they share one panel: text without a leading number keeps the
  // last value, so "abc" leaves the 7 that "7abc" set. Negative numbers are taken.
  const Typed typed[] = {{"12.5", 12.5}, {"7abc", 7}, {"abc", 7}, {"-3", -3}};
  for (const Typed& t : typed) {
    p.messages.clear();
    p.control.Field(0)->SetText(t.text);
    // Stands for the field reporting an edit: the control reads the text, and the parent hears the
    // message 1 once.
    p.control.Field(0)->SendControlMessage(1, eEventPlatform);
    EXPECT_DOUBLE_EQ(p.control.GetXVal(), t.x) << t.text;
    EXPECT_EQ(p.messages, std::vector<long>{1}) << t.text;
  }

  // Focus runs X, Y, Z and then moves on.
  std::vector<bool> steps;
  for (int i = 0; i < 4; ++i) steps.push_back(p.control.ActivateNext());
  EXPECT_EQ(steps, (std::vector<bool>{true, true, true, false}));
  // The fourth step answers false but leaves the focus on Z, so the caller can move on to the next
  // control.
  EXPECT_TRUE(p.control.Field(2)->IsActive());
}

TEST(qrScale, DisabledIgnoresPresses) {
  ScalePanel p;
  p.control.DisableControl();
  p.drag(10, 43, 60, 43);
  EXPECT_DOUBLE_EQ(p.control.GetXVal(), 100);
  EXPECT_TRUE(p.messages.empty());
}

}  // namespace

namespace {

TEST(qrScale, EdgeColours) {
  struct Case {
    const char* what;
    int x, y;
    uint32_t enabled, disabled;
  };
  const Case cases[] = {
      {"front top edge (X)", 20, 43, 0x1FC51Cu, 0x969696u},
      {"front left edge (Y)", 2, 70, 0xFE0C0Cu, 0x969696u},
      {"front left depth edge (Z)", 12, 33, 0x0C1BFEu, 0x969696u},
      {"inside the front face", 20, 60, 0xFFFFFFu, 0xFFFFFFu},
  };
  ScalePanel p;
  for (const Case& c : cases) EXPECT_EQ(p.pixel(c.x, c.y), c.enabled) << c.what;
  // The same panel is used on purpose: the colours must change by disabling alone. The edges lose
  // their separate colours for one grey, and the inside stays white.
  p.control.DisableControl();
  for (const Case& c : cases) EXPECT_EQ(p.pixel(c.x, c.y), c.disabled) << c.what;
}

// The cube's outline, p0 to p5, is filled white over the panel's grey,
// enabled or not, as the screen shows it.
TEST(qrScale, CubeFillOnTheScreen) {
  // The two slanted cases lie within the cube's bounding box but outside its outline. From (2, 43)
  // to (27, 18) the edge follows x + y = 45, and (8, 25) adds up to only 33. At x 72 the lower
  // right edge is near y 71, well above 88.
  const PixelCase cases[] = {
      {"the top face", 40, 30, 0xFFFFFFu},
      {"the right face", 64, 60, 0xFFFFFFu},
      {"the front face", 12, 85, 0xFFFFFFu},
      {"beyond the top face's slanted edge", 8, 25, 0xEEEEEEu},
      {"beyond the right face's slanted edge", 72, 88, 0xEEEEEEu},
      {"right of the cube", 82, 40, 0xEEEEEEu},
  };
  ScalePanel p;
  for (const PixelCase& c : cases) EXPECT_EQ(p.screenPixel(c.x, c.y), c.rgb) << c.what;
  p.control.DisableControl();
  for (const PixelCase& c : cases) EXPECT_EQ(p.screenPixel(c.x, c.y), c.rgb) << c.what << ", disabled";
}

}  // namespace
