/*
 * Plays mouse input against a scroll bar and against a spinner tied to an edit field, and checks
 * what the parent window hears. Each panel struct builds a window with its controls, records the
 * commands in order and offers helpers for clicking. Arrows and page areas only report and leave
 * the position to the parent, whereas dragging the thumb moves the bar and reports the new
 * position. The spinner changes its field's text itself, and the report carries the field's ID.
 */
#include <gtest/gtest.h>

#include "tests/ui/toolkit/ToolkitHarness.h"
#include "ui/toolkit/qrEditField.h"
#include "ui/toolkit/qrScrollButton.h"
#include "ui/toolkit/qrScrollbar.h"

using namespace toolkittest;

namespace {

constexpr long kID = 70;

// Messages with their event types, as the parent hears them.
struct Heard {
  long type, value;
  bool operator==(const Heard&) const = default;
};

// GoogleTest finds this by its name and argument type, and so prints readable pairs when a
// comparison fails.
void PrintTo(const Heard& h, std::ostream* os) { *os << "{" << h.type << " " << h.value << "}"; }

// A vertical bar 16 x 116 at (20, 20): arrows at 0-15 and 100-115, the thumb 16 long.
struct BarPanel {
  BarPanel()
      : top(log, "top", qrRect(kPanelLeft, kPanelTop, kPanelLeft + 200, kPanelTop + 180)),
        barRect(20, 20, 36, 136),
        bar(barRect, &top, kID, true, 0, 100, 0) {
    // A page is 10 of the range 0 to 100.
    bar.SetPageSize(10);
    top.onCommand = [this](qrEvent& e) { heard.push_back({e.GetEventType(), e.m_Message}); };
    s.run();
  }
  int x(int local) const { return kPanelLeft + 20 + local; }
  int y(int local) const { return kPanelTop + 20 + local; }
  // The order of these members matters: they are built from top to bottom, and the window needs
  // the log, the bar its rectangle and the window. Destruction runs the other way, so the bar goes
  // before its parent.
  Screen s;
  CallLog log;
  TopWindow top;
  qrRect barRect;
  qrScrollbar bar;
  std::vector<Heard> heard;
};

TEST(qrScrollbar, ValuesClamp) {
  BarPanel p;
  struct Case {
    long min, max, pos, expected;
  };
  // With the maximum below the minimum, as in 5 and 2, the minimum wins.
  const Case cases[] = {{0, 10, 15, 10}, {5, 2, 0, 5}, {0, 10, -4, 0}, {-5, 5, 3, 3}};
  for (const Case& c : cases) {
    p.bar.SetMinMaxPos(c.min, c.max, c.pos);
    EXPECT_EQ(p.bar.GetPos(), c.expected) << c.min << " " << c.max << " " << c.pos;
  }
  p.bar.SetMinMaxPos(0, 20, 3);
  p.bar.SetPageSize(4);
  // One page back from 3 would be -1 and stops at 0; two pages on from 3 give 3 + 2 * 4 = 11.
  p.bar.IncrementPage(-1);
  EXPECT_EQ(p.bar.GetPos(), 0);
  p.bar.SetPos(3);
  p.bar.IncrementPage(2);
  EXPECT_EQ(p.bar.GetPos(), 11);
  p.bar.IncrementPos(-1);
  EXPECT_EQ(p.bar.GetPos(), 10);
}

TEST(qrScrollbar, PartsReportByType) {
  struct Case {
    const char* what;
    int localY;
    long type;
  };
  // Position 50 of 0..100: the thumb starts at 16 + 50 * 68 / 100 = 50.
  const Case cases[] = {
      {"arrow to the minimum", 5, qrScrollbar::eScrollLineToMin},
      {"arrow to the maximum", 110, qrScrollbar::eScrollLineToMax},
      {"page to the minimum", 30, qrScrollbar::eScrollPageToMin},
      {"page to the maximum", 80, qrScrollbar::eScrollPageToMax},
  };
  for (const Case& c : cases) {
    BarPanel p;
    p.bar.SetPos(50);
    p.s.screen.click(p.x(8), p.y(c.localY));
    p.s.run();
    // The press itself arrives first as a plain command, then the part's own event type with the
    // value 0.
    EXPECT_EQ(p.heard, (std::vector<Heard>{{eEventCommand, -12345}, {c.type, 0}})) << c.what;
    EXPECT_EQ(p.bar.GetPos(), 50) << "the parent moves the bar, not the bar itself";
  }
}

TEST(qrScrollbar, HeldArrowsRepeat) {
  BarPanel p;
  p.s.screen.mouseDown(p.x(8), p.y(5));
  // Holds for the first delay and three repeat intervals. The bar is already at its minimum, yet
  // the arrow keeps reporting, since the bar does not judge whether a step is possible.
  p.s.screen.wait(qrScrollbar::kFirstRepeatTicks + 3 * qrScrollbar::kRepeatTicks);
  p.s.screen.mouseUp(p.x(8), p.y(5));
  p.s.run();
  // The press, then one at once, one after the first delay and three more.
  ASSERT_EQ(p.heard.size(), 1u + 1 + 1 + 3);
  for (size_t i = 1; i < p.heard.size(); ++i) EXPECT_EQ(p.heard[i], (Heard{qrScrollbar::eScrollLineToMin, 0}));
}

TEST(qrScrollbar, TheThumbReportsItsNewPosition) {
  BarPanel p;
  // From the thumb's middle at 8 down by 34, half the travel of 68.
  p.s.screen.mouseDown(p.x(8), p.y(24));
  p.s.screen.mouseMove(p.x(8), p.y(40));
  p.s.screen.mouseMove(p.x(8), p.y(58));
  p.s.screen.mouseUp(p.x(8), p.y(58));
  p.s.run();
  // The travel is the length less two arrows and the thumb, 116 - 48 = 68, so 34 pixels are 34 *
  // 100 / 68 = 50. Two moves lead to a single report.
  EXPECT_EQ(p.bar.GetPos(), 50);
  EXPECT_EQ(p.heard, (std::vector<Heard>{{eEventCommand, -12345}, {qrScrollbar::eScrollOther, 50}}));
}

struct SpinnerPanel {
  SpinnerPanel()
      : top(log, "top", qrRect(kPanelLeft, kPanelTop, kPanelLeft + 200, kPanelTop + 150)),
        fieldRect(10, 10, 60, 30),
        field(fieldRect, &top, 33, true),
        spinRect(62, 10, 74, 30),
        spinner(spinRect, &top, 34, &field, 1, -1, 10, -10) {
    top.onCommand = [this](qrEvent& e) { heard.push_back({e.m_SenderID, e.m_Message}); };
    s.run();
  }
  void click(bool upper, bool shift) {
    if (shift) s.screen.keyDown(platform::HostKey::LeftShift);
    // The spinner spans y 10 to 30, so 14 falls in its upper half and 27 in its lower.
    s.screen.click(kPanelLeft + 66, kPanelTop + (upper ? 14 : 27));
    if (shift) s.screen.keyUp(platform::HostKey::LeftShift);
    s.run();
    s.screen.wait(60);
  }
  Screen s;
  CallLog log;
  TopWindow top;
  qrRect fieldRect;
  qrEditField field;
  qrRect spinRect;
  qrScrollButton spinner;
  std::vector<std::pair<long, long>> heard;
};

TEST(qrScrollButton, StepsTheFieldsNumber) {
  struct Case {
    const char* start;
    bool upper, shift;
    const char* result;
    bool reported;
  };
  // The steps handed to the spinner are 1, -1, 10 and -10. A plain click adds 1 or -1; Shift on
  // the lower half takes 2.5 to -7.5. "(3)" counts as 3, not as a negative, and becomes 4. Text
  // without a number stays as it is and nothing is reported.
  const Case cases[] = {
      {"2.5", true, false, "3.5", true},  {"2.5", false, true, "-7.5", true}, {"(3)", true, false, "4", true},
      {"abc", true, false, "abc", false}, {"-1", false, false, "-2", true},
  };
  for (const Case& c : cases) {
    SpinnerPanel p;
    p.field.SetText(c.start);
    p.click(c.upper, c.shift);
    EXPECT_EQ(p.field.Text(), c.result) << c.start;
    // The sender is 33, the field, not 34, the spinner: to the parent it looks like an edit of the
    // field.
    EXPECT_EQ(p.heard,
              c.reported ? (std::vector<std::pair<long, long>>{{33, 0}}) : (std::vector<std::pair<long, long>>{}))
        << c.start;
    EXPECT_FALSE(p.spinner.IsButtonTopOn() || p.spinner.IsButtonBottomOn()) << "released";
  }
}

}  // namespace
