/*
 * Checks how a check box and its radio variant react to clicks, where the box and title are
 * placed, and how each state is drawn. Clicks go through the simulated screen and are followed by
 * run(), after which the on/off state, the messages and the pixels are read. A user's change sends
 * one message of 0, while a change made by code sends none. The look while pressed is sampled by a
 * callback during the mouse move.
 */
#include <gtest/gtest.h>

#include <functional>

#include "tests/ui/toolkit/ToolkitHarness.h"
#include "ui/toolkit/qrCheckbox.h"

using namespace toolkittest;

namespace {

constexpr long kID = 4;

struct CheckPanel : ControlPanel<PressSampler<qrCheckbox>> {
  // The two flags are passed on in the opposite order: the control takes the box side first and
  // the radio flag second.
  explicit CheckPanel(bool radio = false, bool boxAtLeft = true)
      : ControlPanel(qrRect(20, 20, 120, 40), "Shadows", kID, boxAtLeft, radio) {}
  void clickAt(int x, int y) {
    s.screen.click(screenX(x), screenY(y));
    s.run();
    s.screen.wait(60);  // the next click is no double click
  }
};

TEST(qrCheckbox, ClicksTogglesAndMessages) {
  using Script = std::function<void(CheckPanel&)>;
  struct Case {
    const char* what;
    bool radio, startOn, disabled;
    Script script;
    bool endOn;
    std::vector<long> messages;
  };
  const Case cases[] = {
      {"check box clicked once", false, false, false, [](CheckPanel& p) { p.clickAt(8, 10); }, true, {0}},
      {"check box clicked twice",
       false,
       false,
       false,
       [](CheckPanel& p) {
         p.clickAt(8, 10);
         p.clickAt(30, 10);  // on the title counts too
       },
       false,
       {0, 0}},
      {"released outside",
       false,
       false,
       false,
       [](CheckPanel& p) {
         p.s.screen.mouseDown(p.screenX(8), p.screenY(10));
         p.s.screen.mouseMove(p.screenX(150), p.screenY(80));
         p.s.screen.mouseUp(p.screenX(150), p.screenY(80));
         p.s.run();
       },
       false,
       {}},
      {"radio on ignores clicks", true, true, false, [](CheckPanel& p) { p.clickAt(8, 10); }, true, {}},
      {"radio off turns on", true, false, false, [](CheckPanel& p) { p.clickAt(8, 10); }, true, {0}},
      {"disabled", false, false, true, [](CheckPanel& p) { p.clickAt(8, 10); }, false, {}},
      {"double click sends no commit",
       false,
       false,
       false,
       [](CheckPanel& p) {
         // With no wait between them the two clicks form a double click, which toggles and reports
         // once. The same clicks spaced out by clickAt() toggle twice and end up off.
         p.s.screen.click(p.screenX(8), p.screenY(10));
         p.s.screen.click(p.screenX(8), p.screenY(10));
         p.s.run();
       },
       true,
       {0}},
      {"set on says nothing", false, false, false, [](CheckPanel& p) { p.control.SetCheckOn(); }, true, {}},
  };
  for (const Case& c : cases) {
    CheckPanel p(c.radio);
    // The messages are not cleared after this call, so a case that starts on and expects none also
    // shows that setting the state from code is silent.
    if (c.startOn) p.control.SetCheckOn();
    if (c.disabled) p.control.DisableControl();
    c.script(p);
    EXPECT_EQ(p.control.IsCheckOn(), c.endOn) << c.what;
    EXPECT_EQ(p.messages, c.messages) << c.what;
  }
}

TEST(qrCheckbox, Layout) {
  struct Case {
    bool boxAtLeft;
    qrRect box;
    long titleLeft;
  };
  // The control is 100 by 20 and the rectangles are relative to it. The 12-pixel box keeps 2
  // pixels from its side: 2 to 14 at the left, 86 to 98 at the right. The title starts 2 pixels
  // after a left box (14 + 2 = 16), or at 1 when the box is at the right.
  const Case cases[] = {{true, qrRect(2, 5, 14, 17), 16}, {false, qrRect(86, 5, 98, 17), 1}};
  for (const Case& c : cases) {
    Screen s;
    CallLog log;
    TopWindow top(log, "top", qrRect(kPanelLeft, kPanelTop, kPanelLeft + 200, kPanelTop + 150));
    qrRect r(10, 10, 110, 30);
    qrCheckbox box(r, &top, "Title", kID, c.boxAtLeft, false);
    const qrRect& b = box.BoxRect();
    EXPECT_EQ((std::vector<long>{b.Left(), b.Top(), b.Right(), b.Bottom()}),
              (std::vector<long>{c.box.Left(), c.box.Top(), c.box.Right(), c.box.Bottom()}));
    EXPECT_EQ(box.TitleRect().Left(), c.titleLeft);
  }
}

TEST(qrCheckbox, BoxTickAndPressedLook) {
  // 20 high, box at left: box (2, 5, 14, 17), inner white square (4, 7, 12, 15);
  // the tick starts at the inner square's (left, top + 3).
  CheckPanel p;
  EXPECT_EQ(p.pixel(2, 16), 0x808080u);   // mid grey left edge
  EXPECT_EQ(p.pixel(13, 10), 0xFFFFFFu);  // white right edge
  EXPECT_EQ(p.pixel(3, 10), 0x000000u);   // black inner left edge
  EXPECT_EQ(p.pixel(4, 10), 0xFFFFFFu);
  p.control.SetCheckOn();
  // The tick starts at (4, 7 + 3), so this pixel tells on from off.
  EXPECT_EQ(p.pixel(4, 10), 0x000000u);
  EXPECT_EQ(p.pixel(11, 14), 0xFFFFFFu);  // below the tick's right arm

  uint32_t pressedInside = 0;
  p.control.duringMove = [&] {
    // (11, 14) is the last pixel of the inner square, whose right and bottom edges are 12 and 15.
    // The tick does not cover it, so it shows the pressed grey even though the box is on.
    if (p.control.IsButtonDown()) pressedInside = p.pixel(11, 14);
  };
  p.s.screen.mouseDown(p.screenX(8), p.screenY(10));
  p.s.screen.mouseMove(p.screenX(9), p.screenY(10));
  p.s.screen.mouseUp(p.screenX(9), p.screenY(10));
  p.s.run();
  EXPECT_EQ(pressedInside, 0x808080u);
  EXPECT_FALSE(p.control.IsCheckOn());
  EXPECT_EQ(p.pixel(4, 10), 0xFFFFFFu);
}

TEST(qrCheckbox, RadioDotAndLongTitles) {
  CheckPanel p(true);
  // The box spans 2 to 14 across and 5 to 17 down, so its centre, where the dot is drawn, is (8,
  // 11).
  const uint32_t centreOff = p.pixel(8, 11);
  EXPECT_EQ(centreOff, 0xFFFFFFu);
  p.control.SetCheckOn();
  EXPECT_EQ(p.pixel(8, 11), 0x000000u);

  const std::string longTitle(400, 'x');
  p.control.SetName(longTitle.c_str());
  // One place of the title buffer goes to the terminating zero, so a longer name is cut to
  // kTitleSize - 1 characters.
  EXPECT_EQ(std::string(p.control.Title()), std::string(qrCheckbox::kTitleSize - 1, 'x'));
}

}  // namespace
