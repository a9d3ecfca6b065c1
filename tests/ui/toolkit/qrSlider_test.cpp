#include "ui/toolkit/qrSlider.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "tests/ui/toolkit/DragPanel.h"
#include "ui/toolkit/qrEditField.h"

using namespace toolkittest;

namespace {

constexpr long kID = 12;

// 180 x 30 with the caption above: the bar runs from x 10 to 170 (160 wide),
// so on the range 0 to 160 a thumb stands at 10 + its value.
// The slider with the rectangle and parent first, as the panel builds its control.
struct PanelSlider : qrSlider {
  template <class... Args>
  PanelSlider(qrRect& rect, qrWindow* parent, const char* caption, Args... args)
      : qrSlider(caption, rect, parent, args...) {}
};

struct SliderPanel : ControlPanel<PanelSlider> {
  explicit SliderPanel(double value = 50, bool fields = false, bool doubleSlider = false, int value2 = 0,
                       bool middleBar = false, double max = 160, bool logScale = false, double min = 0)
      : ControlPanel(qrRect(10, 20, 190, 50), "Size", kID, min, max, value, 0L, qrSlider::eTextAbove, fields, logScale,
                     doubleSlider, false, value2, middleBar) {
    qrEvent::m_RealtimeSliders = true;
  }
  ~SliderPanel() { qrEvent::m_RealtimeSliders = true; }
  // Press at the first x, move through the others, release at the last.
  void drag(const std::vector<int>& xs, bool shift = false) {
    if (shift) s.screen.keyDown(platform::HostKey::LeftShift);
    auto it = xs.begin();
    s.screen.mouseDown(screenX(*it), screenY(25));
    for (++it; it != xs.end(); ++it) s.screen.mouseMove(screenX(*it), screenY(25));
    s.screen.mouseUp(screenX(xs.back()), screenY(25));
    if (shift) s.screen.keyUp(platform::HostKey::LeftShift);
    s.run();
    s.screen.wait(60);
  }
  // Types a number into a field and commits it.
  void type(bool first, const char* text) {
    control.Field(first)->SetText(text);
    qrEvent e(&control, nullptr, Point{0, 0}, 0, eEventCommand);
    e.m_SenderID = kID;
    e.m_Message = qrControl::eMsgCommit;
    control.OnCommand(e);
  }
};

TEST(qrSlider, SingleSliderScripts) {
  // The range 0.5 to 160.5 reads half units (59 is the thumb of 50 there).
  enum Setup { plain, detent, halfUnitDetent, disabled };
  struct Case {
    const char* what;
    bool realtime, shift;
    Setup setup;
    std::vector<int> xs;  // press, moves, release
    std::vector<long> messages;
    double value;
  };
  const Case cases[] = {
      {"live drag", true, false, plain, {60, 70, 80}, {-12345, 0, 0}, 70},
      {"live with Shift reports at the release", true, true, plain, {60, 70, 80}, {-12345, 0}, 70},
      {"on release", false, false, plain, {60, 70, 80}, {-12345, 0}, 70},
      {"on release with Shift reports live", false, true, plain, {60, 70, 80}, {-12345, 0, 0}, 70},
      {"press off the thumb jumps", false, false, plain, {110}, {-12345, 0}, 100},
      {"press on the thumb without moving", false, false, plain, {62}, {-12345}, 50},
      {"grab offset kept", true, false, plain, {63, 73}, {-12345, 0}, 60},
      {"held to the soft range", true, false, plain, {60, 185, 2}, {-12345, 0, 0}, 0},
      {"detent 100 snaps 98", true, false, detent, {60, 108}, {-12345, 0}, 100},
      {"detent 100 leaves 97", true, false, detent, {60, 107}, {-12345, 0}, 97},
      {"detent 100 snaps 98.5", true, false, halfUnitDetent, {59, 108}, {-12345, 0}, 100},
      {"detent 100 leaves 96.5", true, false, halfUnitDetent, {59, 106}, {-12345, 0}, 96.5},
      {"disabled", true, false, disabled, {60, 80}, {}, 50},
  };
  for (const Case& c : cases) {
    SliderPanel p;
    qrEvent::m_RealtimeSliders = c.realtime;
    if (c.setup == halfUnitDetent) p.control.SetMinMaxDecimals(0.5, 160.5, 1);
    if (c.setup == detent || c.setup == halfUnitDetent) p.control.SetDetantValue(100);
    if (c.setup == disabled) p.control.DisableControl();
    p.drag(c.xs, c.shift);
    EXPECT_EQ(p.messages, c.messages) << c.what;
    EXPECT_DOUBLE_EQ(p.control.GetValue(), c.value) << c.what;
    EXPECT_EQ(p.control.GetDragState(), qrSlider::eDragNone) << c.what;
  }
}

TEST(qrSlider, ADragReportsUnderTheSlidersOwnIdentifier) {
  SliderPanel p;
  EXPECT_EQ(p.control.GetCommandID(), kID);
  std::vector<long> senders;
  p.top.onCommand = [&senders](qrEvent& e) { senders.push_back(e.m_SenderID); };
  p.drag({60, 70, 80});
  EXPECT_EQ(senders, std::vector<long>({kID, kID, kID}));
}

TEST(qrSlider, DoubleSliderDragsAndClamps) {
  constexpr double none = qrSlider::kNoClamp;
  struct Case {
    const char* what;
    double value;
    int value2;
    double clamp;
    bool realtime;
    std::vector<int> xs;  // press, moves, release
    std::vector<long> messages;
    double endValue, endValue2;
  };
  const Case cases[] = {
      {"first thumb pulls the second within the clamp", 40, 50, 20, true, {50, 20}, {-12345, 0}, 10, 30},
      {"second thumb pulls the first within the clamp", 40, 50, 20, true, {60, 150}, {-12345, 0}, 120, 140},
      {"no crossover: the first stops at the second", 40, 50, none, true, {50, 120}, {-12345, 0}, 50, 50},
      {"both at the minimum: the press takes the second", 0, 0, none, true, {10, 40}, {-12345, 0}, 0, 30},
      {"middle bar against the maximum keeps the distance", 40, 60, none, true, {60, 185}, {-12345, 0}, 140, 160},
      {"middle bar against the minimum keeps the distance", 40, 60, none, true, {60, 15}, {-12345, 0}, 0, 20},
      {"second thumb pressed without moving still reports", 40, 90, none, false, {100}, {-12345, 0}, 40, 90},
  };
  for (const Case& c : cases) {
    SliderPanel p(c.value, false, true, c.value2, true);
    qrEvent::m_RealtimeSliders = c.realtime;
    p.control.SetDoubleClamp(c.clamp);
    p.drag(c.xs);
    EXPECT_EQ(p.messages, c.messages) << c.what;
    EXPECT_DOUBLE_EQ(p.control.GetValue(), c.endValue) << c.what;
    EXPECT_DOUBLE_EQ(p.control.GetValue2(), c.endValue2) << c.what;
  }
}

TEST(qrSlider, SetDoubleClampPullsTheSecondValue) {
  SliderPanel p(40, false, true, 90);
  p.control.SetDoubleClamp(20);
  EXPECT_DOUBLE_EQ(p.control.GetValue2(), 60);
  p.control.SetValue(100);  // unchecked
  p.control.SetValue2(70);  // raised to the value without crossover
  EXPECT_DOUBLE_EQ(p.control.GetValue2(), 100);
}

TEST(qrSlider, TypedEntries) {
  struct Case {
    const char* what;
    bool doubleSlider;
    double max;
    std::function<void(qrSlider&)> setup;
    bool first;
    const char* text;
    double value, value2;
    std::string shown;
  };
  const Case cases[] = {
      {"hard maximum pins", false, 100, [](qrSlider& s) { s.SetHardMax(200); }, true, "250", 200, 0, "200"},
      {"no hard limits leaves it", false, 100, [](qrSlider&) {}, true, "250", 250, 0, "250"},
      {"hard minimum pins", false, 100, [](qrSlider& s) { s.SetHardLimits(-5, 200); }, true, "-9.5", -5, 0, "-5"},
      {"a leading number is taken", false, 100, [](qrSlider&) {}, true, "12abc", 12, 0, "12"},
      {"large change into the first field", true, 100, [](qrSlider& s) { s.SetDoubleClamp(20); }, true, "60", 50, 50,
       "50"},
      {"second field moves the first within the clamp", true, 100, [](qrSlider& s) { s.SetDoubleClamp(20); }, false,
       "80", 60, 80, "60"},
  };
  for (const Case& c : cases) {
    SliderPanel p(40, true, c.doubleSlider, 50, false, c.max);
    c.setup(p.control);
    p.type(c.first, c.text);
    EXPECT_EQ(p.messages, std::vector<long>{1}) << c.what;
    EXPECT_DOUBLE_EQ(p.control.GetValue(), c.value) << c.what;
    if (c.doubleSlider) {
      EXPECT_DOUBLE_EQ(p.control.GetValue2(), c.value2) << c.what;
    }
    char text[qrEditField::kTextSize];
    p.control.Field(true)->GetText(text);
    EXPECT_EQ(std::string(text), c.shown) << c.what;
  }
  SliderPanel p(40, true, false, 0, false, 100);
  p.type(true, "250");
  EXPECT_EQ(p.control.GetIndicatorCenter(true), p.control.GetBarRight());
}

TEST(qrSlider, FieldTextsFollowTheDecimals) {
  struct Case {
    double value;
    long decimals;
    const char* shown;
  };
  const Case cases[] = {{0.5, 2, "0.5"}, {3, 2, "3"},     {1.5, 2, "1.5"},   {100, 1, "100"},
                        {2.5, 0, "3"},   {-2.5, 0, "-3"}, {0.125, 2, "0.12"}};
  for (const Case& c : cases) {
    char text[64];
    qrSlider::FormatFieldValue(text, sizeof text, c.value, c.decimals);
    EXPECT_EQ(std::string(text), c.shown) << c.value << " with " << c.decimals;
  }
}

TEST(qrSlider, FieldsFollowTheDoubleSliderSetting) {
  SliderPanel p(40, true, false, 0);
  EXPECT_EQ(p.control.Field(false), nullptr);
  p.control.SetDoubleSlider(true);
  ASSERT_NE(p.control.Field(false), nullptr);
  qrRect r1, r2;
  p.control.Field(true)->GetWindowRect(r1);
  p.control.Field(false)->GetWindowRect(r2);
  EXPECT_EQ((std::vector<long>{r1.Left(), r1.Width(), r2.Left(), r2.Height()}), (std::vector<long>{100, 35, 140, 16}));
  p.control.SetDoubleSlider(false);
  EXPECT_EQ(p.control.Field(false), nullptr);
  p.control.Field(true)->GetWindowRect(r1);
  EXPECT_EQ(r1.Left(), 140);
}

// The slider paints its whole rectangle, the places of its fields too: the
// fields must show again after it, also when their text stays the same.
TEST(qrSlider, TheFieldsStayShownWhenTheSliderRepaints) {
  SliderPanel p(50, true);
  qrRect r;
  p.control.Field(true)->GetWindowRect(r);
  auto fieldPixels = [&] {
    const auto shot = p.s.screen.screen();
    std::vector<uint32_t> out;
    for (long y = r.Top(); y < r.Bottom(); ++y)
      for (long x = r.Left(); x < r.Right(); ++x) out.push_back(shot.rgb(p.screenX(int(x)), p.screenY(int(y))));
    return out;
  };
  const std::vector<uint32_t> shown = fieldPixels();
  ASSERT_NE(std::count(shown.begin(), shown.end(), 0xFFFFFFu), 0) << "the field's white face";
  struct Step {
    const char* name;
    std::function<void()> run;
  };
  const Step steps[] = {
      {"same value", [&] { p.control.SetValue(50); }},
      {"disabled and enabled",
       [&] {
         p.control.DisableControl();
         p.control.EnableControl();
       }},
      {"repainted", [&] { p.control.UpdateControl(); }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    step.run();
    p.s.run();
    EXPECT_EQ(fieldPixels(), shown);
  }
}

TEST(qrSlider, TabOrderThroughTheFieldsAndPlacementOnResize) {
  SliderPanel p(40, true, true, 50);
  qrEditField* first = p.control.Field(true);
  qrEditField* second = p.control.Field(false);
  EXPECT_TRUE(p.control.ActivateNext());
  EXPECT_TRUE(first->IsActive());
  EXPECT_TRUE(p.control.ActivateNext());
  EXPECT_TRUE(second->IsActive());
  EXPECT_FALSE(p.control.ActivateNext());  // on to the next control
  EXPECT_TRUE(p.control.ActivatePrev());
  EXPECT_TRUE(first->IsActive());
  EXPECT_FALSE(p.control.ActivatePrev());

  qrRect wider(10, 20, 200, 50);
  p.control.SetWindowRect(wider);
  qrRect r1, r2;
  first->GetWindowRect(r1);
  second->GetWindowRect(r2);
  EXPECT_EQ((std::vector<long>{r1.Left(), r2.Left()}), (std::vector<long>{110, 150}));
}

// The log-like bar: on a range starting in [0, 1) its left half runs linearly
// up to 1 and its right half on a curve from 1 to the maximum, meeting at 1.
TEST(qrSlider, LogScaleMapsAcrossTheBar) {
  struct Case {
    double min, max;
    int pos;
    double value;
  };
  const double g = std::sqrt(10.0);  // a tenth of the range at the curve's middle
  const Case cases[] = {
      {0.1, 10, 10, 0.1},
      {0.1, 10, 50, 0.55},
      {0.1, 10, 89, 0.1 + 2 * (79.0 / 160) * 0.9},
      {0.1, 10, 90, 1.0},
      {0.1, 10, 130, 1 + 9 * std::pow(0.5, g)},
      {0.1, 10, 170, 10},
      {0, 100, 90, 1.0},
      {0, 100, 130, 1 + 99 * std::pow(0.5, g)},
      {1, 100, 90, 1 + 99 * std::pow(0.5, g)},
      {-10, 10, 50, -10 + 20 * std::pow(0.25, g)},
  };
  for (const Case& c : cases) {
    SliderPanel p(c.min, false, false, 0, false, c.max, true, c.min);
    EXPECT_NEAR(p.control.CalcValueFromPos(c.pos), c.value, 1e-9) << c.min << ".." << c.max << " at " << c.pos;
  }
  // Every range: values rise with the position without a jump, and a value's
  // thumb stands where the value is read.
  for (auto [min, max] : {std::pair{0.1, 10.0}, {0.0, 100.0}, {0.0, 1.0}, {1.0, 100.0}, {-10.0, 10.0}}) {
    SliderPanel p(min, false, false, 0, false, max, true, min);
    double last = p.control.CalcValueFromPos(10);
    for (int pos = 11; pos <= 170; ++pos) {
      const double v = p.control.CalcValueFromPos(pos);
      EXPECT_GE(v, last) << min << ".." << max << " at " << pos;
      EXPECT_LT(v - last, (max - min) / 10) << min << ".." << max << " at " << pos;
      last = v;
      p.control.SetValue(v);
      EXPECT_NEAR(p.control.GetIndicatorCenter(true), pos, 1) << min << ".." << max << " at " << pos;
    }
  }
}

// Without a range there is no mapping, and a typed "nan" no number: the
// thumb rests at the bar's left end and nothing computes with either.
TEST(qrSlider, NoRangeOrNoNumberRestsAtTheLeftEnd) {
  {
    SliderPanel p(5, true, false, 0, false, 5, false, 5);
    p.drag({90, 120});
    EXPECT_DOUBLE_EQ(p.control.GetValue(), 5);
    EXPECT_EQ(p.control.GetIndicatorCenter(true), p.control.GetBarLeft());
  }
  SliderPanel p(50, true);
  p.type(true, "nan");
  EXPECT_EQ(p.control.GetIndicatorCenter(true), p.control.GetBarLeft());
}

TEST(qrSlider, ThumbsAndBaselineLook) {
  SliderPanel p(50, false, true, 100);
  // Bar bottom 22: the baseline, then the first thumb at 60 and the second at 110.
  EXPECT_EQ(p.pixel(30, 22), 0x000000u);
  EXPECT_EQ(p.pixel(60, 25), 0xE4E4E4u);
  EXPECT_EQ(p.pixel(110, 25), 0x808080u);
  EXPECT_EQ(p.pixel(60, 28), 0x000000u);  // the thumb's lower edge
  p.control.DisableControl();
  EXPECT_NE(p.pixel(60, 25), 0xE4E4E4u);
  EXPECT_EQ(p.pixel(30, 22), 0x000000u);
}

// The caption above the bar, read off the screen: "Size: " and the value,
// inked in black, or in grey 0x8888 when disabled (the darkest pixel of
// the caption band tells which); a longer number reaches further right.
TEST(qrSlider, CaptionOnTheScreen) {
  struct Ink {
    uint32_t darkest;
    int right;
  };
  auto ink = [](SliderPanel& p) {
    const platform::PixelBuffer shot = p.s.screen.screen();
    Ink k{0xFFFFFF, -1};
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 180; ++x) {
        const uint32_t c = shot.rgb(p.screenX(x), p.screenY(y));
        if ((c & 0xFF) < (k.darkest & 0xFF)) k.darkest = c;
        if (c != 0xEEEEEE) k.right = std::max(k.right, x);
      }
    return k;
  };
  Ink shortText;
  {
    SliderPanel five(5);
    shortText = ink(five);
  }
  EXPECT_EQ(shortText.darkest, 0x000000u);
  EXPECT_GT(shortText.right, 30) << "the caption and its value";
  SliderPanel p(150);
  const Ink longText = ink(p);
  EXPECT_GT(longText.right, shortText.right + 6) << "two more digits";
  p.control.DisableControl();
  const Ink disabled = ink(p);
  EXPECT_EQ(disabled.darkest, 0x888888u);
  EXPECT_EQ(disabled.right, longText.right);
}

// A double slider with its thumbs at 60 and 110: a pressed thumb is filled
// darker, read off the screen from inside the press; the other keeps its
// look, and the release gives the pressed one its own back.
TEST(qrSlider, PressedThumbsOnTheScreen) {
  struct Case {
    const char* what;
    int press, to, other;
    uint32_t pressed, released, otherFill;
  };
  const Case cases[] = {
      {"the first thumb", 60, 70, 110, 0xC4C4C4u, 0xE4E4E4u, 0x808080u},
      {"the second thumb", 110, 120, 60, 0x606060u, 0x808080u, 0xE4E4E4u},
  };
  const LiveScope live(true);
  for (const Case& c : cases) {
    ControlPanel<PressSampler<PanelSlider>> p(qrRect(10, 20, 190, 50), "Size", kID, 0.0, 160.0, 50.0, 0L,
                                              qrSlider::eTextAbove, false, false, true, false, 100, false);
    std::vector<uint32_t> thumb, other;
    p.control.duringMove = [&] {
      if (!p.control.IsButtonDown()) return;
      thumb.push_back(p.screenPixel(c.to, 25));
      other.push_back(p.screenPixel(c.other, 25));
    };
    EXPECT_EQ(p.screenPixel(c.press, 25), c.released) << c.what;
    p.s.screen.mouseDown(p.screenX(c.press), p.screenY(25));
    p.s.screen.mouseMove(p.screenX(c.to), p.screenY(25));
    p.s.screen.mouseUp(p.screenX(c.to), p.screenY(25));
    p.s.run();
    ASSERT_FALSE(thumb.empty()) << c.what;
    EXPECT_EQ(thumb.back(), c.pressed) << c.what;
    EXPECT_EQ(other.back(), c.otherFill) << c.what;
    EXPECT_EQ(p.screenPixel(c.to, 25), c.released) << c.what;
  }
}

}  // namespace
