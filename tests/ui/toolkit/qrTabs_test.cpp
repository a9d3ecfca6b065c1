/*
 * Covers the focus walk of a tabbed window and a strip of tabs that turns a click into a command.
 * In the walk the fields share one focus pointer, and the window asks them in turn until one
 * accepts. In the strip the click's x and the tab widths give a tab index, which reaches the
 * parent as the message, while the current tab decides which picture is painted.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/quickdraw/PngCodec.h"
#include "platform/resources/DeliverableResources.h"
#include "tests/ui/toolkit/ToolkitHarness.h"
#include "ui/toolkit/qrTabbedWindow.h"
#include "ui/toolkit/qrTabs.h"
#include "tests/support/TestPaths.h"

using namespace toolkittest;

namespace {

// A field that passes the focus on while it holds it, and takes it
// otherwise, as the toolkit's edit fields do.
class Field : public qrControl {
 public:
  // Stacks the fields by number without overlap: id 1 spans y 40 to 60, id 2 spans 70 to 90.
  Field(qrWindow* parent, long id, qrControl** focus)
      : Field(parent, id, focus, qrRect(10, 10 + 30 * id, 100, 30 + 30 * id)) {}
  Field(qrWindow* parent, long id, qrControl** focus, qrRect r) : qrControl(r, parent, "field", id), m_Focus(focus) {
    DoWindowCreate();
  }
  bool ActivateNext() override { return take(); }
  bool ActivatePrev() override { return take(); }

 private:
  // False means "not me, ask the next one"; true ends the walk here. The holder refuses, so the
  // focus can leave it.
  bool take() {
    if (*m_Focus == this) return false;
    *m_Focus = this;
    return true;
  }
  // Not owned: in Dialog it points at the dialog's focus member, so one field taking the focus
  // takes it from the others.
  qrControl** m_Focus;
};

struct Dialog {
  Dialog() {
    qrRect r(50, 50, 300, 300);
    window = std::make_unique<qrTabbedWindow>(r, nullptr, const_cast<char*>("tabbed"));
    window->DoWindowCreate();
    for (long id = 1; id <= 4; ++id) {
      fields.push_back(std::make_unique<Field>(window.get(), id, &focus));
      EXPECT_EQ(window->AddTabControl(fields.back().get()), 0);
    }
  }
  // The fields go first because the window is their parent and holds them in its tab list.
  ~Dialog() {
    fields.clear();
    window.reset();
  }
  // Field `from` reports Tab; answers where the focus went (its id).
  long tab(long from, bool shift, bool* handled = nullptr) {
    // Identifiers start at 1 and the vector at 0. The sender must hold the focus before the event,
    // as it would when Tab is pressed in it.
    focus = fields[size_t(from - 1)].get();
    qrEvent e(window.get(), nullptr, Point{0, 0}, 0, eEventCommand);
    e.m_SenderID = from;
    e.m_Message = qrControl::eMsgTab;
    e.m_ShiftDown = shift;
    const bool h = window->OnCommand(e);
    if (handled) *handled = h;
    return focus ? focus->GetCommandID() : 0;
  }
  Screen s;
  qrControl* focus = nullptr;
  std::unique_ptr<qrTabbedWindow> window;
  std::vector<std::unique_ptr<Field>> fields;
};

TEST(TabbedWindow, TabAndShiftTabMoveTheFocusAndWrap) {
  Dialog d;
  EXPECT_EQ(d.tab(1, false), 2);
  EXPECT_EQ(d.tab(4, false), 1);
  EXPECT_EQ(d.tab(1, true), 4);
  EXPECT_EQ(d.tab(3, true), 2);
}

// With 2 hidden and 3 disabled, Tab from 1 lands on 4 and Shift+Tab from 4 lands on 1.
TEST(TabbedWindow, HiddenAndDisabledControlsArePassedOverBothWays) {
  Dialog d;
  d.fields[1]->HideWindow();
  d.fields[2]->DisableControl();
  EXPECT_EQ(d.tab(1, false), 4);
  EXPECT_EQ(d.tab(4, true), 1);
}

TEST(TabbedWindow, OnlyTabIsHandledAndTheWalkEndsWhenNoControlTakesTheFocus) {
  Dialog d;
  qrEvent e(d.window.get(), nullptr, Point{0, 0}, 0, eEventCommand);
  e.m_SenderID = 1;
  e.m_Message = qrControl::eMsgChanged;
  EXPECT_FALSE(d.window->OnCommand(e));
  // Disables 2, 3 and 4. Field 1 already holds the focus and refuses it, so nobody accepts; the
  // walk must still end, and Tab still counts as handled.
  for (int i = 1; i < 4; ++i) d.fields[size_t(i)]->DisableControl();
  bool handled = false;
  EXPECT_EQ(d.tab(1, false, &handled), 1);  // the lone field keeps it
  EXPECT_TRUE(handled);
}

TEST(TabbedWindow, RefusesNullAndRepeatedIdentifiers) {
  Dialog d;
  qrControl* focus = nullptr;
  // Carries the number of the second field, so only the repeated identifier can be the reason for
  // the refusal.
  Field again(d.window.get(), 2, &focus);
  EXPECT_EQ(d.window->AddTabControl(&again), -1);
  EXPECT_EQ(d.window->AddTabControl(nullptr), -1);
  EXPECT_EQ(d.window->TabControlCount(), 4);
}

TEST(Tabs, ReleasePicksTheTabByWidths) {
  Screen s;
  CallLog log;
  TopWindow top(log, "top", qrRect(20, 20, 400, 100));
  qrRect r(0, 0, 180, 20);
  qrTabs tabs(r, &top, 33);
  for (int i = 0; i < 3; ++i) tabs.AddTab(20000 + i, 60);
  // No pictures exist under those numbers: the tabs are still counted.
  ASSERT_EQ(tabs.TabCount(), 3);
  // Picture number 0 adds no tab, unlike a number whose picture is merely absent.
  tabs.AddTab(0, 60);
  EXPECT_EQ(tabs.TabCount(), 3);
  struct Case {
    long x, tab;
  };
  // A shared edge belongs to the tab on its left: x 60 is still tab 0 and 61 is tab 1. Left of the
  // strip counts as tab 0, but past the last edge at 180 there is no tab.
  for (Case c :
       {Case{-5, 0}, Case{0, 0}, Case{60, 0}, Case{61, 1}, Case{120, 1}, Case{121, 2}, Case{180, 2}, Case{181, -1}})
    EXPECT_EQ(tabs.TabAt(c.x), c.tab) << "x " << c.x;

  std::vector<long> sent;
  top.onCommand = [&](qrEvent& e) {
    EXPECT_EQ(e.m_SenderID, 33);
    EXPECT_EQ(e.GetEventType(), eEventCommand);
    sent.push_back(e.m_Message);
  };
  s.run();
  // The strip starts at the top window's corner, 20, 20 on the screen. Strip x 61 sends tab index
  // 1; 181 lies outside and sends nothing.
  s.screen.click(20 + 61, 20 + 5);
  s.screen.click(20 + 181, 20 + 5);
  s.run();
  EXPECT_EQ(sent, std::vector<long>{1});
}

TEST(Tabs, ShowsOnlyTheCurrentTabsPicture) {
  // Two strip pictures: the first tab selected (red), the second (blue).
  const std::string folder = std::string(HALVOREN_TEST_TMP) + "/tab-resources";
  std::filesystem::create_directories(folder + "/PICT");
  // Each picture covers the full 120 by 20 strip in one colour, so a single pixel tells which one
  // is shown.
  for (auto [id, colour] : {std::pair{4001, 0xFF0000u}, std::pair{4002, 0x0000FFu}}) {
    platform::PixelBuffer strip;
    ASSERT_TRUE(strip.allocate(120, 20, 0));
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 120; ++x) strip.setRGB(x, y, colour);
    ASSERT_TRUE(platform::writePngFile(folder + "/PICT/" + std::to_string(id) + ".png", strip));
  }
  SetDeliverableResourceFolder(folder);
  {
    Screen s;
    CallLog log;
    TopWindow top(log, "top", qrRect(20, 20, 400, 100), false, 0x102030);
    qrRect r(10, 10, 130, 30);
    qrTabs tabs(r, &top, 33);
    tabs.AddTab(4001, 60);
    tabs.AddTab(4002, 60);
    tabs.SetCurrentTab(7);  // beyond the tabs: no picture either
    s.run();
    // Top's 20, 20 is 10, 10 within the strip, under the first tab. It still turns blue when the
    // second is current, as the picture spans both tabs.
    EXPECT_EQ(top.pixel(20, 20), 0x102030u) << "no valid current tab: no picture";
    tabs.SetCurrentTab(1);
    s.run();
    EXPECT_EQ(top.pixel(20, 20), 0x0000FFu);
    tabs.SetCurrentTab(0);
    s.run();
    EXPECT_EQ(top.pixel(20, 20), 0xFF0000u);
  }
  SetDeliverableResourceFolder("");
}

}  // namespace
