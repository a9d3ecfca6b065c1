/*
 * Checks picture buttons, their three-state variant and the eyedropper by reading pixels, messages
 * and states after simulated mouse input. Each picture slot gets its own solid colour, so one
 * pixel tells which picture was drawn. Input is queued on the screen and takes effect when the
 * screen runs; looks that exist only during a press are sampled from a callback while the mouse
 * moves. SolidPictures redirects the global resource folder for its lifetime, so it is created
 * before the controls that load pictures by id.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/quickdraw/PixelBuffer.h"
#include "platform/quickdraw/PngCodec.h"
#include "platform/resources/DeliverableResources.h"
#include "tests/support/TestPaths.h"
#include "tests/ui/toolkit/ToolkitHarness.h"
#include "ui/toolkit/qrColorControl.h"
#include "ui/toolkit/qrDropper.h"
#include "ui/toolkit/qrPicture.h"
#include "ui/toolkit/qrPictureButton.h"

using namespace toolkittest;

namespace {

// Solid 20 x 20 picture resources, one colour per slot, in a folder of the
// test's own; the folder is put back afterwards.
class SolidPictures {
 public:
  // The constructor loops from kOff to kDisabled, so the ids must stay consecutive and in this
  // order at both ends.
  static constexpr long kOff = 7001, kOver = 7002, kOn = 7003, kOnOver = 7004, kDown = 7005, kDisabled = 7006;
  // No slot is black, so neither the cross of an empty button nor a look that was never sampled,
  // which reads 0, can match one.
  static constexpr uint32_t colourOf(long id) {
    switch (id) {
      case kOff: return 0x101010;
      case kOver: return 0x202020;
      case kOn: return 0x303030;
      case kOnOver: return 0x404040;
      case kDown: return 0x505050;
      case kDisabled: return 0x606060;
    }
    return 0;
  }
  SolidPictures() {
    const std::string folder = std::string(HALVOREN_TEST_TMP) + "/picture-button-resources";
    std::filesystem::create_directories(folder + "/PICT");
    for (long id = kOff; id <= kDisabled; ++id) {
      platform::PixelBuffer p;
      // EXPECT rather than ASSERT, because a fatal assertion returns from the function and can't
      // be used in a constructor.
      EXPECT_TRUE(p.allocate(20, 20, 0));
      for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) p.setRGB(x, y, colourOf(id));
      EXPECT_TRUE(platform::writePngFile(folder + "/PICT/" + std::to_string(id) + ".png", p));
    }
    SetDeliverableResourceFolder(folder);
  }
  ~SolidPictures() { SetDeliverableResourceFolder(""); }
};

using Button = PressSampler<qrPictureButton>;

// The control is 20 x 20, the size of the pictures, and pixel() counts from its own corner, so
// (10, 10) is near the middle of the picture.
struct ButtonPanel : ControlPanel<Button> {
  ButtonPanel() : ControlPanel(qrRect(20, 20, 40, 40), 31) {}
  void setAll() {
    control.SetOffPictureID(SolidPictures::kOff);
    control.SetOverPictureID(SolidPictures::kOver);
    control.SetOnPictureID(SolidPictures::kOn);
    control.SetOnOverPictureID(SolidPictures::kOnOver);
    control.SetDownPictureID(SolidPictures::kDown);
    control.SetDisabledPictureID(SolidPictures::kDisabled);
  }
  // The look while pressed inside, seen from a move of the press.
  uint32_t pressedLook() {
    // Releasing the button ends the pressed look before run() returns, so it has to be read from
    // inside the press. The one-pixel move from 10 to 11 is there to trigger the callback; without
    // it the result would stay 0.
    uint32_t seen = 0;
    control.duringMove = [&] {
      if (control.IsButtonDown()) seen = pixel(10, 10);
    };
    s.screen.mouseDown(screenX(10), screenY(10));
    s.screen.mouseMove(screenX(11), screenY(10));
    s.screen.mouseUp(screenX(11), screenY(10));
    s.run();
    // The callback holds a reference to the local above and must not outlive this call.
    control.duringMove = nullptr;
    s.screen.wait(60);
    return seen;
  }
};

TEST(qrPictureButton, PicturePerLook) {
  SolidPictures pictures;
  struct Case {
    const char* what;
    bool on, disabled, hover, pressed;
    long missing;  // a slot left empty, or 0
    long shown;
  };
  using P = SolidPictures;
  // The rows with a missing slot pin down the fallbacks: down falls back to over, on-over to on,
  // and on to off. The disabled row is also switched on, which shows that disabled takes
  // precedence.
  const Case cases[] = {
      {"off", false, false, false, false, 0, P::kOff},
      {"off, hovering", false, false, true, false, 0, P::kOver},
      {"off, pressed", false, false, false, true, 0, P::kDown},
      {"off, pressed, no down picture", false, false, false, true, P::kDown, P::kOver},
      {"on", true, false, false, false, 0, P::kOn},
      {"on, hovering", true, false, true, false, 0, P::kOnOver},
      {"on, hovering, no on-over picture", true, false, true, false, P::kOnOver, P::kOn},
      {"on, no on picture", true, false, false, false, P::kOn, P::kOff},
      {"disabled", true, true, false, false, 0, P::kDisabled},
  };
  for (const Case& c : cases) {
    ButtonPanel p;
    p.setAll();
    // An id of 0 empties the slot that setAll() filled.
    if (c.missing == P::kDown) p.control.SetDownPictureID(0);
    if (c.missing == P::kOnOver) p.control.SetOnOverPictureID(0);
    if (c.missing == P::kOn) p.control.SetOnPictureID(0);
    if (c.on) p.control.SetButtonOn();
    if (c.disabled) p.control.DisableControl();
    // The resting look; a hover or pressed row replaces it below.
    uint32_t look = p.pixel(10, 10);
    if (c.hover) {
      p.control.WantUpdates();
      p.s.screen.mouseMove(p.screenX(10), p.screenY(10));
      p.s.run();
      look = p.pixel(10, 10);
    }
    if (c.pressed) look = p.pressedLook();
    EXPECT_EQ(look, P::colourOf(c.shown)) << c.what;
  }
}

TEST(qrPictureButton, SettersAndOwnership) {
  SolidPictures pictures;
  ButtonPanel p;
  // No pictures at all: a black cross corner to corner.
  EXPECT_EQ(p.pixel(0, 0), 0x000000u);
  EXPECT_EQ(p.pixel(10, 10), 0x000000u);
  // Off both diagonals: 15 differs from 3, and 15 + 3 = 18 falls short of the 19 that the other
  // diagonal of a 20-pixel square adds up to.
  EXPECT_NE(p.pixel(15, 3), 0x000000u);

  p.control.SetOffPictureID(SolidPictures::kOff);
  qrPicture* loaded = p.control.GetOffPicture();
  ASSERT_NE(loaded, nullptr);
  p.control.SetOffPictureID(SolidPictures::kOff);
  EXPECT_EQ(p.control.GetOffPicture(), loaded) << "the same id reloads nothing";
  qrPicture* mine = new qrPicture(20, 20, 0);
  p.control.SetOffPicture(mine);
  EXPECT_EQ(p.control.GetOffPicture(), loaded) << "refused while an id is set";
  // A refused picture was not taken over, so it still belongs to the test.
  delete mine;
  // Clearing the id empties the slot and also lifts the refusal, which lets the SetOffPicture call
  // further down succeed.
  p.control.SetOffPictureID(0);
  EXPECT_EQ(p.control.GetOffPicture(), nullptr);
  EXPECT_EQ(p.pixel(10, 10), 0x000000u);
  p.control.SetButtonOn();
  p.control.SetOffPicture(new qrPicture(20, 20, 0));  // the button takes it and turns off
  EXPECT_FALSE(p.control.IsButtonOn());
  // A new picture is white, so white where the cross was black proves that the given picture is
  // drawn.
  EXPECT_EQ(p.pixel(10, 10), 0xFFFFFFu);
}

TEST(qrPictureButton, OnOffStates) {
  ButtonPanel p;
  p.control.ToggleOnOffState();
  EXPECT_TRUE(p.control.IsButtonOn());
  p.control.ToggleOnOffState();
  EXPECT_FALSE(p.control.IsButtonOn());
  // Toggling from state 2 must go straight to off, just as from the ordinary on state.
  p.control.SetOnState(2);
  p.control.ToggleOnOffState();
  EXPECT_FALSE(p.control.IsButtonOn());
}

TEST(qrTriPictureButton, StatesCycle) {
  Screen s;
  CallLog log;
  TopWindow top(log, "top", qrRect(kPanelLeft, kPanelTop, kPanelLeft + 200, kPanelTop + 150));
  qrRect r(10, 10, 30, 30);
  qrTriPictureButton tri(r, &top, 5);
  std::vector<qrTriPictureButton::eTriButtonState> states;
  // Four toggles, one more than the number of states, show the wrap: 1, 2, off, then 1 again.
  for (int i = 0; i < 4; ++i) {
    tri.ToggleState();
    states.push_back(tri.GetState());
  }
  EXPECT_EQ(states, (std::vector<qrTriPictureButton::eTriButtonState>{
                        qrTriPictureButton::eState1, qrTriPictureButton::eState2, qrTriPictureButton::eStateOff,
                        qrTriPictureButton::eState1}));
}

TEST(qrTriPictureButton, ReportsAtThePress) {
  SolidPictures pictures;
  ControlPanel<PressSampler<qrTriPictureButton>> p(qrRect(20, 20, 40, 40), 5);
  p.control.SetOffPictureID(SolidPictures::kOff);
  p.control.SetState1PictureID(SolidPictures::kOn);
  // Neither 0 nor 1, so the check also fails if the callback never sees the button down.
  size_t atPress = 99;
  p.control.duringMove = [&] {
    if (p.control.IsButtonDown()) atPress = p.messages.size();
  };
  p.s.screen.mouseDown(p.screenX(5), p.screenY(5));
  p.s.screen.mouseMove(p.screenX(6), p.screenY(5));
  p.s.screen.mouseUp(p.screenX(6), p.screenY(5));
  p.s.run();
  EXPECT_EQ(atPress, 1u);
  // Still a single message after the release: the press reported, the release added nothing.
  EXPECT_EQ(p.messages, std::vector<long>{0});
  EXPECT_EQ(p.control.GetState(), qrTriPictureButton::eStateOff) << "the owner changes the state";
  p.control.SetState(qrTriPictureButton::eState1);
  EXPECT_EQ(p.pixel(5, 5), SolidPictures::colourOf(SolidPictures::kOn));
  p.control.DisableControl();
  p.s.screen.wait(60);
  p.s.screen.click(p.screenX(5), p.screenY(5));
  p.s.run();
  // The list is unchanged from before, so the click on the disabled button sent nothing.
  EXPECT_EQ(p.messages, std::vector<long>{0});
}

// The dropper's parent, with an orange area to sample and the swatch it
// fills; beside it two windows of their own, a green one partly in front
// of a red one.
struct DropperPanel {
  DropperPanel()
      : red(log, "red", qrRect(300, 100, 400, 200), false, 0xFF0000),
        green(log, "green", qrRect(350, 150, 450, 250), false, 0x00FF00),
        top(log, "top", qrRect(kPanelLeft, kPanelTop, kPanelLeft + 200, kPanelTop + 150)),
        orange(log, "orange", qrRect(100, 50, 160, 110), &top, 0xFF8000),
        swatchRect(10, 60, 40, 80),
        swatch(swatchRect, &top, "swatch", 8, qrColor(0, 0, 0xFFFF, qrColor::eRGB)),
        dropperRect(10, 10, 28, 28),
        dropper(dropperRect, &top, 6, &swatch) {
    // Both the swatch (8) and the dropper (6) are children of this window, so a report from either
    // would be recorded here.
    top.onCommand = [this](qrEvent& e) { messages.push_back({e.m_SenderID, e.m_Message}); };
    // Activations select their windows: the order is set once they have run.
    s.run();
    SelectWindow(top.GetPlatformWindow());
    s.run();
    // Puts red directly behind green, so their overlap, x 350 to 400 and y 150 to 200, shows
    // green. The sample at (380, 180) relies on this.
    SendBehind(red.GetPlatformWindow(), green.GetPlatformWindow());
    s.run();
  }
  // Members are built in this order: the log before the windows that write to it, the top window
  // before its children, and the swatch before the dropper bound to it.
  Screen s;
  CallLog log;
  TopWindow red, green, top;
  LoggingWindow orange;
  qrRect swatchRect;
  // Starts pure blue, a colour none of the sampled areas has, so a sample that never arrives can't
  // pass.
  qrColorControl swatch;
  qrRect dropperRect;
  qrDropper dropper;
  std::vector<std::pair<long, long>> messages;
};

// The eyedropper samples a red area of the screen into a bound swatch,
// wherever on the screen the press ends: a click on the dropper, then a
// press that moves to the point sampled (screen coordinates) and is
// released there.
TEST(qrDropper, SamplesARedAreaOfTheScreenIntoABoundSwatch) {
  const PixelCase cases[] = {
      {"a red area of the screen in another window", 320, 120, 0xFF0000},
      {"an area of its own window", kPanelLeft + 125, kPanelTop + 75, 0xFF8000},
      {"the window in front where two overlap", 380, 180, 0x00FF00},
      {"the desktop", 600, 400, 0x6F7F99},
  };
  for (const PixelCase& c : cases) {
    DropperPanel p;
    ASSERT_NE(p.dropper.GetOffPicture(), nullptr) << "the dropper's pictures are resources of the deliverable";
    p.s.screen.click(kPanelLeft + 15, kPanelTop + 15);
    // The press starts over the orange area, so the red, green and desktop cases pass only if the
    // point of release decides the colour.
    p.s.screen.mouseDown(kPanelLeft + 120, kPanelTop + 70);
    p.s.screen.mouseMove(c.x, c.y);
    p.s.screen.mouseUp(c.x, c.y);
    p.s.run();
    const qrColor& picked = p.swatch.GetColor();
    EXPECT_EQ(platform::packRGB(RGBColor{picked.R(), picked.G(), picked.B()}), c.rgb) << c.what;
    // For example, level 0x80 becomes 0x8080, so the low and high bytes are equal.
    EXPECT_EQ(picked.R() & 0xFF, picked.R() >> 8) << c.what << ": 8-bit levels widened to 16 bits";
    EXPECT_EQ(p.messages, (std::vector<std::pair<long, long>>{{6, 0}}))
        << c.what << ": the dropper reports, the swatch does not";
    EXPECT_FALSE(p.dropper.IsButtonOn()) << c.what;
    EXPECT_FALSE(p.s.screen.cursor().custom) << c.what;
  }
}

TEST(qrDropper, ADisabledDropperDoesNothing) {
  DropperPanel p;
  p.dropper.DisableControl();
  p.s.screen.click(kPanelLeft + 15, kPanelTop + 15);
  p.s.screen.click(kPanelLeft + 120, kPanelTop + 70);
  p.s.run();
  // The second click lands on orange, whose blue is 0, so full blue shows that nothing was
  // sampled.
  EXPECT_EQ(p.swatch.GetColor().B(), 0xFFFF);
  EXPECT_TRUE(p.messages.empty());
  EXPECT_FALSE(p.s.screen.cursor().custom);
}

}  // namespace
