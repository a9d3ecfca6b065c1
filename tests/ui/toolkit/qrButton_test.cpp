/*
 * Drives a button, a caption and a coloured fill on a simulated screen and checks the pixels they
 * draw and the messages the button sends. Each test builds its own panel, so no state passes from
 * one to the next. The button tests script a press, a move and a release, call run(), and then
 * read the results. What the button looks like while held can't be read afterwards, so a callback
 * run during the move samples it. The caption and fill tests mostly compare pixels of the parent
 * window.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/ui/toolkit/ToolkitHarness.h"
#include "ui/toolkit/UGAColorRamp.h"
#include "ui/toolkit/qrButton.h"
#include "ui/toolkit/qrCaption.h"
#include "ui/toolkit/qrFill.h"

using namespace toolkittest;

namespace {

constexpr long kID = 9;
// A point of the face away from the bevels and the centred title.
constexpr int kFaceX = 5, kFaceY = 16;

// The rectangle is 80 by 24 pixels, and look() repeats that size in its loop bounds, so the two
// have to change together.
struct ButtonPanel : ControlPanel<PressSampler<qrButton>> {
  explicit ButtonPanel(qrColor* face = nullptr) : ControlPanel(qrRect(20, 20, 100, 44), "OK", kID, false, face) {}

  // Every pixel of the button, row by row.
  std::vector<uint32_t> look() {
    std::vector<uint32_t> out;
    for (int y = 0; y < 24; ++y)
      for (int x = 0; x < 80; ++x) out.push_back(pixel(x, y));
    return out;
  }
  // Presses the face, moves to (x, y) of the button and releases there;
  // answers the face pixel seen during the move.
  uint32_t pressMoveRelease(int x, int y) {
    // Stays 0 unless a move arrives while the button is down; if several do, the last sample is
    // the one returned.
    uint32_t seen = 0;
    control.duringMove = [&] {
      if (control.IsButtonDown()) seen = pixel(kFaceX, kFaceY);
    };
    s.screen.mouseDown(screenX(kFaceX), screenY(kFaceY));
    s.screen.mouseMove(screenX(x), screenY(y));
    s.screen.mouseUp(screenX(x), screenY(y));
    s.run();
    // The callback refers to the local variable seen, so it must be removed before this method
    // returns.
    control.duringMove = nullptr;
    s.screen.wait(60);  // the next press is no double click
    return seen;
  }
};

TEST(qrButton, FacesNormalAndPressed) {
  qrColor red(0xFFFF, 0, 0, qrColor::eRGB);
  struct Case {
    qrColor* face;
    uint32_t normal, pressed;
  };
  // Without a colour of its own the button has fixed light and dark greys. With one, the pressed
  // face is three quarters of it: 0xFFFF * 3 / 4 is 0xBFFF after truncation, which shows as 0xBF
  // on screen.
  const Case cases[] = {{nullptr, 0xDDDDDD, 0x666666}, {&red, 0xFF0000, 0xBF0000}};
  for (const Case& c : cases) {
    ButtonPanel p(c.face);
    EXPECT_EQ(p.pixel(kFaceX, kFaceY), c.normal);
    // The pointer moves one pixel, enough to trigger the sampling callback while still releasing
    // inside the button.
    EXPECT_EQ(p.pressMoveRelease(kFaceX + 1, kFaceY), c.pressed);
    EXPECT_EQ(p.pixel(kFaceX, kFaceY), c.normal);
    EXPECT_EQ(p.messages, std::vector<long>{0});
  }
  ButtonPanel p(&red);
  ASSERT_NE(p.control.PressedFaceColor(), nullptr);
  EXPECT_EQ(p.control.PressedFaceColor()->R(), 0xBFFF);
}

TEST(qrButton, FrameAndBevels) {
  ButtonPanel p;
  // 80 x 24: the black frame's straight edges, the white highlight, the shade.
  EXPECT_EQ(p.pixel(40, 0), 0x000000u);
  EXPECT_EQ(p.pixel(1, 12), 0xFFFFFFu);
  EXPECT_EQ(p.pixel(40, 1), 0xFFFFFFu);
  EXPECT_EQ(p.pixel(40, 22), 0x777777u);
  EXPECT_EQ(p.pixel(78, 12), 0x777777u);
  // The corner outside the rounded frame shows the panel behind it.
  EXPECT_EQ(p.pixel(0, 0), 0xEEEEEEu);
  // The title is drawn in black somewhere on the face.
  const std::vector<uint32_t> look = p.look();
  EXPECT_GT(std::count(look.begin() + 80 * 4, look.end() - 80 * 4, 0x000000u), 8);
}

TEST(qrButton, ADisabledButtonLooksTheSamePressedOrNotAndSaysNothing) {
  ButtonPanel p;
  p.control.DisableControl();
  p.s.run();
  EXPECT_EQ(p.pixel(40, 0), 0x888888u);  // grey frame
  const std::vector<uint32_t> before = p.look();
  std::vector<uint32_t> during;
  p.control.duringMove = [&] {
    if (p.control.IsButtonDown()) during = p.look();
  };
  p.s.screen.mouseDown(p.screenX(kFaceX), p.screenY(kFaceY));
  p.s.screen.mouseMove(p.screenX(kFaceX + 1), p.screenY(kFaceY));
  p.s.screen.mouseUp(p.screenX(kFaceX + 1), p.screenY(kFaceY));
  p.s.run();
  // The vector during is empty unless the callback ran with the button down, so equality with the
  // 1920 pixels of before also proves that the held button was sampled.
  EXPECT_EQ(during, before);
  EXPECT_EQ(p.look(), before);
  EXPECT_TRUE(p.messages.empty());
}

TEST(qrButton, ReleasedOutsideSendsNothingAndLooksNormalOnceOutWithUpdates) {
  ButtonPanel p;
  p.control.WantUpdates();
  // The release point lies outside the 80 by 24 button. The sample is taken with the button still
  // held, so the normal grey shows that the face was restored before the release.
  EXPECT_EQ(p.pressMoveRelease(150, 100), 0xDDDDDDu);
  EXPECT_TRUE(p.messages.empty());
}

TEST(qrButton, SetNameRenamesAndTheRampKeepsItsOrder) {
  ButtonPanel p;
  p.control.SetName("Cancel");
  EXPECT_STREQ(p.control.GetWindowName(), "Cancel");
  // The index is what callers depend on, and the order is not a plain descent: black sits at 13,
  // between 0x2222 and 0x3333. The table needs an entry for each index below kCount.
  const unsigned short reds[] = {0xFFFF, 0xEEEE, 0xDDDD, 0xCCCC, 0xBBBB, 0xAAAA, 0x9999, 0x8888, 0x7777, 0x6666,
                                 0x5555, 0x4444, 0x2222, 0x0000, 0x3333, 0x1111, 0xCCCC, 0x9999, 0x6666, 0x3333};
  for (int i = 0; i < UGAColorRamp::kCount; ++i) EXPECT_EQ(UGAColorRamp::GetColor(static_cast<char>(i)).red, reds[i]);
  EXPECT_EQ(UGAColorRamp::GetColor(19).blue, 0x9999);
}

// Every pixel of a region of the panel, row by row.
std::vector<uint32_t> pixels(TopWindow& top, int x0, int y0, int w, int h) {
  std::vector<uint32_t> out;
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) out.push_back(top.pixel(x, y));
  return out;
}

// The window is built with the log, so log has to stay declared before top.
struct Panel {
  Screen s;
  CallLog log;
  TopWindow top{log, "top", qrRect(kPanelLeft, kPanelTop, kPanelLeft + 200, kPanelTop + 150)};
};

TEST(qrCaption, CentredTextMovesWithItsOffset) {
  Panel p;
  qrRect a(10, 10, 110, 40), b(10, 60, 110, 90);
  qrCaption plain(a, &p.top, "Label", qrCaption::eSmallFont, 6);
  qrCaption lower(b, &p.top, "Label", qrCaption::eSmallFont, 6, nullptr, false, 0, 1);
  p.s.run();
  const std::vector<uint32_t> first = pixels(p.top, 10, 10, 100, 29);
  // The rectangles are 50 pixels apart and the offset adds 1, so row 10 matches row 61. Only 29 of
  // the 30 rows are compared, because the shifted region then ends at the second caption's bottom
  // edge, 90.
  EXPECT_EQ(first, pixels(p.top, 10, 61, 100, 29));
  // Two blank regions would also be equal, so this makes sure that the comparison above saw some
  // text.
  EXPECT_NE(std::count(first.begin(), first.end(), 0x000000u), 0) << "no text drawn";
  EXPECT_EQ(p.top.pixel(10, 10), 0xEEEEEEu);

  char name[32];
  plain.GetWinTypeName(name);
  EXPECT_STREQ(name, "qrCaption");
  // The font spec and the font number are separate values: a spec of 2 gives font 0, while
  // eLargeFont gives font 2.
  plain.SetFont(static_cast<qrCaption::eFontSpecs>(2));
  EXPECT_EQ(plain.FontNumber(), 0);
  plain.SetFont(qrCaption::eLargeFont);
  EXPECT_EQ(plain.FontNumber(), 2);
}

TEST(qrCaption, OpaqueFillAndANullBackColour) {
  Panel p;
  qrColor yellow(0xFFFF, 0xFFFF, 0, qrColor::eRGB);
  qrRect r(10, 10, 110, 40);
  qrCaption caption(r, &p.top, "", qrCaption::eSmallFont, 1, &yellow, true);
  p.s.run();
  EXPECT_EQ(p.top.pixel(12, 12), 0xFFFF00u);
  // Null does not clear the fill: the caption keeps its last colour and goes on painting it.
  caption.SetBackColor(nullptr);
  p.s.run();
  EXPECT_EQ(caption.FillColor(), yellow);
  EXPECT_EQ(p.top.pixel(12, 12), 0xFFFF00u);
}

TEST(qrFill, FrameOnlyLeavesTheInsideShowingTheParent) {
  Panel p;
  qrColor blue(0, 0, 0xFFFF, qrColor::eRGB);
  qrRect framed(10, 10, 50, 30), filled(60, 10, 100, 30);
  qrFill frame(framed, &p.top, blue, true);
  qrFill fill(filled, &p.top, blue);
  p.s.run();
  EXPECT_EQ(p.top.pixel(10, 10), 0x0000FFu);
  // Right and bottom edges are exclusive, so the last framed pixel of (10, 10, 50, 30) is (49,
  // 29).
  EXPECT_EQ(p.top.pixel(49, 29), 0x0000FFu);
  EXPECT_EQ(p.top.pixel(11, 11), 0xEEEEEEu);
  EXPECT_EQ(p.top.pixel(80, 20), 0x0000FFu);
  qrColor green(0, 0xFFFF, 0, qrColor::eRGB);
  fill.SetColor(green);
  // Read without a run() in between: the new colour must show as soon as it is set.
  EXPECT_EQ(p.top.pixel(80, 20), 0x00FF00u);
}

}  // namespace
