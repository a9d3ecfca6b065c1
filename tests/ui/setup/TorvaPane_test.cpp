// The Set-Up window's building blocks on the headless screen: panes that
// pass their controls' commands up and paint the background behind them,
// and the picture button that lets its parent or top window follow a press.
#include "ui/setup/TorvaPane.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/ClickControl.h"
#include "tests/ui/toolkit/ToolkitHarness.h"
#include "ui/controls/TorvaParentPictureButton.h"
#include "ui/toolkit/qrButton.h"
#include "ui/toolkit/qrColor.h"

namespace {

using toolkittest::CallLog;
using toolkittest::LoggingWindow;
using toolkittest::Screen;
using toolkittest::TopWindow;

constexpr int kLeft = 40, kTop = 60;

class PaneTest : public ::testing::Test {
 protected:
  std::vector<std::string> callsOf(const char* window, const char* what) {
    std::vector<std::string> out;
    for (const auto& [name, call] : log)
      if (name == window && call.what == what) out.push_back(call.what);
    return out;
  }
  int count(const char* window, const char* what) { return static_cast<int>(callsOf(window, what).size()); }
  // Presses the middle of a control, moves it by a few pixels and lets go.
  void pressAndDrag(qrWindow* control) {
    qrRect r;
    control->GetWindowRectGlobal(&r);
    const int x = kLeft + static_cast<int>(r.left + r.right) / 2, y = kTop + static_cast<int>(r.top + r.bottom) / 2;
    s.screen.mouseDown(x, y);
    s.screen.mouseMove(x + 3, y + 2);
    s.screen.mouseMove(x + 6, y + 4);
    s.screen.mouseUp(x + 6, y + 4);
    s.run();
  }

  Screen s;
  CallLog log;
  TopWindow top{log, "top", qrRect(kLeft, kTop, kLeft + 300, kTop + 200)};
};

TEST_F(PaneTest, ACommandFromAControlInNestedPanesReachesTheTopWindow) {
  qrRect outerRect(10, 10, 290, 190), innerRect(20, 20, 200, 120), buttonRect(10, 10, 90, 30);
  TorvaPane outer(outerRect, &top);
  TorvaPane inner(innerRect, &outer);
  {
    qrButton button(buttonRect, &inner, "Go", 4711);
    s.run();
    halvoren_test::clickControl(s.screen, &button);
    s.run();
  }
  ASSERT_EQ(count("top", "command"), 1);
  for (const auto& [name, call] : log) {
    if (call.what == "command") {
      EXPECT_EQ(call.a, 4711);
    }
  }
}

TEST_F(PaneTest, APanePaintsItsBackgroundColourOverWhatIsBehindIt) {
  qrRect rect(50, 40, 150, 140);
  TorvaPane pane(rect, &top);
  const qrColor red(0xFFFF, 0, 0, qrColor::eRGB);
  pane.SetBGColor(red);
  top.UpdateTopWindow(true);
  EXPECT_EQ(top.pixel(100, 90), 0xFF0000u);
  EXPECT_EQ(top.pixel(20, 20), 0xEEEEEEu);
}

TEST_F(PaneTest, APictureButtonLetsItsTopWindowOrItsParentFollowAHeldPress) {
  struct Case {
    bool toTop;
    const char* follower;
    const char* other;
  };
  for (const Case& c : {Case{true, "top", "holder"}, Case{false, "holder", "top"}}) {
    SCOPED_TRACE(c.follower);
    log.clear();
    // The button sits in a pane inside a window of the top window.
    qrRect holderRect(10, 10, 280, 180), paneRect(10, 10, 200, 150), buttonRect(50, 50, 66, 66);
    LoggingWindow holder(log, "holder", holderRect, &top);
    TorvaPane pane(paneRect, &holder);
    std::unique_ptr<TorvaParentPictureButton> button;
    if (c.toTop) {
      // A top window follows through any number of panes.
      button = std::make_unique<TorvaParentPictureButton>(buttonRect, &pane, 10022, true);
    } else {
      // Beside the pane, which would be on top of it.
      qrRect direct(220, 60, 236, 76);
      button = std::make_unique<TorvaParentPictureButton>(direct, &holder, 10022, false);
    }
    s.run();
    pressAndDrag(button.get());
    EXPECT_EQ(count(c.follower, "down"), 1);
    EXPECT_GE(count(c.follower, "move"), 2);
    EXPECT_EQ(count(c.follower, "up"), 1);
    EXPECT_EQ(count(c.other, "down") + count(c.other, "move") + count(c.other, "up"), 0);
    // The button handled the press as a button: the click was reported
    // (through the pane, to the holder).
    EXPECT_EQ(count("holder", "command"), 1);
    EXPECT_FALSE(button->IsButtonDown());
  }
}

TEST_F(PaneTest, MovesOverAPictureButtonThatIsNotHeldAreNotPassedOn) {
  qrRect paneRect(10, 10, 200, 150), buttonRect(50, 50, 66, 66);
  TorvaPane pane(paneRect, &top);
  TorvaParentPictureButton button(buttonRect, &pane, 10022, true);
  s.run();
  // The pointer comes onto the button, then moves over it.
  s.screen.mouseMove(kLeft + 10 + 52, kTop + 10 + 54);
  s.run();
  log.clear();
  for (int i = 0; i < 4; ++i) {
    s.screen.mouseMove(kLeft + 10 + 52 + i, kTop + 10 + 55);
    s.run();
  }
  EXPECT_EQ(count("top", "move"), 0);
}

}  // namespace
