/*
 * Checks a colour swatch that opens the system colour picker when clicked, and the gamma curve
 * class that comes with it. A picker function installed for the test stands in for the dialog: it
 * records the colour it is given and answers with a fixed one or as a cancel. The tests then
 * compare the swatch's colour, pixels and messages with that answer.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "platform/toolbox/ColorPicker.h"
#include "tests/ui/toolkit/ToolkitHarness.h"
#include "ui/toolkit/qrColorControl.h"

using namespace toolkittest;

namespace {

constexpr long kID = 12;

// Answers the next picker with a queued colour, or as a cancel.
class QueuedPicker {
 public:
  // The installed function holds a pointer to this object, so the object must outlive every picker
  // call; the destructor removes the function. The incoming colour is recorded before the answer
  // overwrites it. A cancel leaves newColorChosen untouched and still returns noErr.
  explicit QueuedPicker(std::optional<RGBColor> answer) {
    SetColorPicker([this, answer](NColorPickerInfo& info) {
      given.push_back(info.theColor.color);
      if (answer) {
        info.theColor.color = *answer;
        info.newColorChosen = true;
      }
      return OSErr(noErr);
    });
  }
  ~QueuedPicker() { SetColorPicker(nullptr); }
  std::vector<RGBColor> given;
};

struct SwatchPanel : ControlPanel<qrColorControl> {
  SwatchPanel() : ControlPanel(qrRect(20, 20, 60, 40), "swatch", kID, qrColor(0x8000, 0x4000, 0x2000, qrColor::eRGB)) {}
  void release(int x, int y) {
    s.screen.mouseDown(screenX(10), screenY(10));
    s.screen.mouseMove(screenX(x), screenY(y));
    s.screen.mouseUp(screenX(x), screenY(y));
    s.run();
  }
};

TEST(qrColorControl, PickerAnswers) {
  struct Case {
    const char* what;
    std::optional<RGBColor> answer;
    int releaseX;
    RGBColor colour;
    std::vector<long> messages;
  };
  const RGBColor start{0x8000, 0x4000, 0x2000}, chosen{0x1234, 0x5678, 0x9ABC};
  // The picker's answer and the message are independent. A cancel still sends 0, and a release
  // outside the swatch takes the new colour but sends nothing.
  const Case cases[] = {
      {"chosen", chosen, 12, chosen, {0}},
      {"cancelled keeps the colour and still reports", std::nullopt, 12, start, {0}},
      {"released outside: the picker still opens, no message", chosen, 150, chosen, {}},
  };
  for (const Case& c : cases) {
    SwatchPanel p;
    QueuedPicker picker(c.answer);
    p.release(c.releaseX, 10);
    // Stops the test here if the picker did not open, since the next check reads the first entry.
    ASSERT_EQ(picker.given.size(), 1u) << c.what;
    EXPECT_EQ(picker.given[0].green, 0x4000) << c.what;
    const qrColor& now = p.control.GetColor();
    EXPECT_EQ((std::vector<int>{now.R(), now.G(), now.B()}),
              (std::vector<int>{c.colour.red, c.colour.green, c.colour.blue}))
        << c.what;
    EXPECT_EQ(p.messages, c.messages) << c.what;
    // The screen shows the high byte of each 16-bit channel, so 0x1234, 0x5678, 0x9ABC appears as
    // 0x12569A.
    EXPECT_EQ(p.pixel(10, 10), (uint32_t(c.colour.red >> 8) << 16) | (c.colour.green >> 8 << 8) | (c.colour.blue >> 8));
  }
}

TEST(qrColorControl, DisabledIgnoresClicksAndPaintsGrey) {
  SwatchPanel p;
  QueuedPicker picker(RGBColor{0, 0, 0});
  p.control.DisableControl();
  p.release(12, 10);
  EXPECT_TRUE(picker.given.empty());
  EXPECT_TRUE(p.messages.empty());
  // While disabled, the swatch hides its colour behind grey and its frame turns grey too. The
  // colour itself is kept and returns on enabling.
  EXPECT_EQ(p.pixel(10, 10), 0xEEEEEEu);
  EXPECT_EQ(p.pixel(0, 0), 0x808080u);
  p.control.EnableControl();
  EXPECT_EQ(p.pixel(10, 10), 0x804020u);
  EXPECT_EQ(p.pixel(0, 0), 0x000000u);
}

TEST(qrColorControl, AnHSVColourIsKeptAndConvertedForThePicker) {
  SwatchPanel p;
  qrColor hsv;
  hsv.SetHSV(0, 0xFFFF, 0xFFFF);  // pure red
  p.control.SetColor(hsv);
  EXPECT_EQ(p.control.GetColor().Model(), qrColor::eHSV);
  QueuedPicker picker(std::nullopt);
  p.release(12, 10);
  ASSERT_EQ(picker.given.size(), 1u);
  EXPECT_EQ(picker.given[0].red, 0xFFFF);
  EXPECT_EQ(picker.given[0].green, 0);
  // Opening the picker converts the stored colour to RGB for good, even when the picker is
  // cancelled.
  EXPECT_EQ(p.control.GetColor().Model(), qrColor::eRGB);
}

TEST(Gamma, ExponentsAndInverse) {
  struct Case {
    double y0, ym, y1, exponent;
  };
  // The expected exponent is the square root of the full rise over the rise to the middle. For 10,
  // 40, 100 that is (100 - 10) / (40 - 10) = 3, hence the square root of 3; for 0, 0.25, 1 it is
  // the square root of 4.
  const Case cases[] = {{0, 0.25, 1, 2.0}, {0, 0.5, 1, std::sqrt(2.0)}, {10, 40, 100, std::sqrt(3.0)}};
  for (const Case& c : cases) {
    Gamma g(0, 1, c.y0, c.ym, c.y1);
    EXPECT_NEAR(g.exponent(), c.exponent, 1e-12);
    EXPECT_NEAR(g.output(0), c.y0, 1e-12);
    EXPECT_NEAR(g.output(1), c.y1, 1e-12);
    // input() must undo output() over the whole range, both ends included.
    for (double x : {0.0, 0.1, 0.5, 0.9, 1.0}) EXPECT_NEAR(g.input(g.output(x)), x, 1e-12);
  }
  Gamma square(0, 1, 0, 0.25, 1);
  EXPECT_NEAR(square.output(0.5), 0.25, 1e-12);
  EXPECT_NEAR(square.input(0.25), 0.5, 1e-12);
}

}  // namespace
