/*
 * Checks a control that holds a direction as two angles, set by clicks, drags, direct calls or
 * vectors. Each case builds a fresh panel with known starting angles, sends mouse input in the
 * control's coordinates and compares the angles and messages afterwards. A live-update scope is
 * set before the panel and lasts for the whole case. The last test reads pixels to check the drawn
 * line.
 */
#include "ui/toolkit/qrDirection.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/ui/toolkit/DragPanel.h"

using namespace toolkittest;

namespace {

constexpr long kID = 9;

// 101 x 101: the click centre is (49, 49) and the spot tolerance 9.
struct DirectionUnderTest : qrDirection {
  DirectionUnderTest(qrRect& r, qrWindow* parent, double first, double second, bool is3D)
      : qrDirection("Light", r, parent, kID, first, second, is3D) {}
};

struct DirectionPanel : DragPanel<DirectionUnderTest> {
  DirectionPanel(double first = 0, double second = 0, bool is3D = true)
      : DragPanel(qrRect(0, 0, 101, 101), first, second, is3D) {}
  void click(int x, int y) {
    s.screen.click(screenX(x), screenY(y));
    s.run();
    // The pause keeps a following click from being joined to this one as a double click.
    s.screen.wait(60);
  }
};

void expectAngles(qrDirection& d, double first, double second, const char* what) {
  double a = 0, b = 0;
  d.GetValue(&a, &b);
  EXPECT_NEAR(a, first, 1e-9) << what;
  EXPECT_NEAR(b, second, 1e-9) << what;
}

TEST(qrDirection, ClicksSpotsAndDoubleClicks) {
  struct Case {
    const char* what;
    int x, y;
    bool doubleClick;
    double first, second;
    std::vector<long> messages;
  };
  // Away from the spots a click maps 1.8 degrees to a pixel: x = 20 is 29 left of the centre at
  // 49, and 29 * 1.8 = 52.2. A double click mirrors that to the back, 180 - 52.2 = 127.8. The
  // start of (10, 20) shows that both angles are replaced.
  const Case cases[] = {
      {"top spot", 49, 5, false, 90, 0, {-12345, 0}},
      {"mapped left of centre", 20, 49, false, 0, 52.2, {-12345, 0}},
      {"centre", 49, 49, false, 0, 0, {-12345, 0}},
      {"lower right spot", 84, 84, false, -45, -90, {-12345, 0}},
      {"right spot", 95, 52, false, 0, -90, {-12345, 0}},
      {"centre, double click goes to the back", 49, 49, true, 0, 180, {-12345, 0, 1, 0}},
      {"double click mirrors the mapping", 20, 49, true, 0, 127.8, {-12345, 0, 1, 0}},
  };
  for (const Case& c : cases) {
    LiveScope live(false);
    DirectionPanel p(10, 20);
    if (c.doubleClick)
      p.doubleClick(c.x, c.y);
    else
      p.click(c.x, c.y);
    expectAngles(p.control, c.first, c.second, c.what);
    EXPECT_EQ(p.messages, c.messages) << c.what;
  }
}

TEST(qrDirection, DragsTurnAQuarterDegreePerPixel) {
  struct Case {
    const char* what;
    bool is3D;
    double first, second;
    int x0, y0, x1, y1;
    double endFirst, endSecond;
    bool back;
  };
  // Up 20 adds 20 / 4 = 5 to the first angle, and right 40 takes 40 / 4 = 10 from the second. Down
  // 400 would give -100 and is held at -90. Front or back is judged on the angle within one turn
  // (-500 + 720 = 220), but the stored value is not wrapped, so it ends at -490. In 2D the
  // sideways move turns the first angle and the vertical one is ignored.
  const Case cases[] = {
      {"down 400 stops at -90", true, 0, 0, 50, 0, 50, 400, -90, 0, false},
      {"up 20 right 40", true, 10, 0, 50, 60, 90, 40, 15, -10, false},
      {"from the back, right turns the other way", true, 0, 180, 50, 60, 90, 60, 0, 190, true},
      {"-500 counts as 220", true, 0, -500, 50, 60, 90, 60, 0, -490, true},
      {"90 is the front", true, 0, 90, 50, 60, 90, 60, 0, 80, false},
      {"2D right 40", false, 30, 5, 50, 60, 90, 20, 20, 5, false},
  };
  for (const Case& c : cases) {
    LiveScope live(true);
    DirectionPanel p(c.first, c.second, c.is3D);
    p.drag(c.x0, c.y0, c.x1, c.y1);
    expectAngles(p.control, c.endFirst, c.endSecond, c.what);
    EXPECT_EQ(p.control.BackFlag(), c.back) << c.what;
    // Live: the press, one change, and the release (inside or not).
    EXPECT_EQ(p.messages.front(), -12345) << c.what;
    EXPECT_EQ(p.messages.at(1), 0) << c.what;
  }
}

TEST(qrDirection, VectorsBothWays) {
  struct ToAngles {
    bool is3D;
    double x, y, z;
    double first, second;
  };
  const ToAngles toAngles[] = {
      {true, 0, 0, 0, 0, 0}, {true, 0, 1, 0, 90, 90}, {true, 1, 0, 0, 0, 90},    {true, -1, 0, 0, 0, 270},
      {true, 0, 0, 1, 0, 0}, {false, 1, 0, 0, 90, 7}, {false, 0, -1, 0, 180, 7}, {true, 0, 0, 1e-6, 0, 0},
  };
  for (const ToAngles& t : toAngles) {
    // The start of (33, 7) shows what is written: 3D must replace both angles, while 2D must leave
    // the 7 alone.
    DirectionPanel p(33, 7, t.is3D);
    p.control.SetValueAsVector(t.x, t.y, t.z);
    double a = 0, b = 0;
    p.control.GetValue(&a, &b);
    EXPECT_NEAR(a, t.first, 1e-4) << t.x << " " << t.y << " " << t.z;
    EXPECT_NEAR(b, t.second, 1e-4) << t.x << " " << t.y << " " << t.z;
  }

  struct ToVector {
    bool is3D;
    double first, second;
    double x, y, z;
  };
  // The sign of x is not the same both ways: setting x = 1 gives 90 in the table above, while 90
  // reads out as x = -1 here.
  const ToVector toVector[] = {
      {true, 0, 0, 0, 0, 1},    {true, 0, 90, -1, 0, 0},  {true, 90, 0, 0, 1, 0},
      {true, 0, 180, 0, 0, -1}, {false, 90, 0, -1, 0, 0}, {false, 0, 0, 0, 1, 0},
  };
  for (const ToVector& t : toVector) {
    DirectionPanel p(t.first, t.second, t.is3D);
    // No component of a unit vector can be 9, so an output left unwritten fails the check,
    // including z in 2D.
    double x = 9, y = 9, z = 9;
    p.control.GetValueAsVector(&x, &y, &z);
    EXPECT_NEAR(x, t.x, 1e-6) << t.first << " " << t.second;
    EXPECT_NEAR(y, t.y, 1e-6) << t.first << " " << t.second;
    EXPECT_NEAR(z, t.z, 1e-6) << t.first << " " << t.second;
  }
}

TEST(qrDirection, LineLooksAndDisabled) {
  // The line runs from (50, 50) towards the direction: up for elevation 90,
  // grey when the direction points to the back.
  DirectionPanel p(90, 0);
  EXPECT_EQ(p.pixel(50, 30), 0x000000u);
  EXPECT_EQ(p.pixel(70, 50), 0xFFFFFFu);
  // 135 and 45 both send the line left through (40, 50), so only the colour tells back from front.
  p.control.SetValue(0, 135);
  EXPECT_EQ(p.pixel(40, 50), 0x808080u);
  p.control.SetValue(0, 45);
  EXPECT_EQ(p.pixel(40, 50), 0x000000u);

  p.control.DisableControl();
  // On an enabled control this drag would turn 45 to 35.
  p.drag(50, 60, 90, 60);
  expectAngles(p.control, 0, 45, "disabled");
  EXPECT_TRUE(p.messages.empty());
}

}  // namespace
