// The custom control in the host's panel: which clicks open the editor, and
// the control drawn on each host's background colour.
#include <gtest/gtest.h>

#include <cstdio>

#include "tests/effect/EditorTestSupport.h"

namespace {

using effecttest::EditorTest;

struct ClickCase {
  int h, v;
  bool opens;
};

// Offsets from the control's top-left corner: the active area is 1 to 174
// across and 1 to 49 down.
const ClickCase kClickCases[] = {
    {1, 1, true},    {174, 49, true}, {174, 1, true}, {1, 49, true},    {0, 1, false},   {1, 0, false},
    {175, 1, false}, {1, 50, false},  {0, 0, false},  {175, 50, false}, {-1, 10, false}, {80, 25, true},
};

void PrintTo(const ClickCase& c, std::ostream* os) { *os << "click at (" << c.h << ", " << c.v << ")"; }

class CustomControl : public EditorTest {};

TEST_F(CustomControl, OnlyClicksInsideTheActiveAreaOpenTheEditor) {
  EffectHost::Instance& subject = instance();
  for (const ClickCase& c : kClickCases) {
    SCOPED_TRACE(testing::PrintToString(c));
    const PF_Err err = answer([&] { return host.click(subject, c.h, c.v); }, true);
    EXPECT_EQ(err, PF_Err_NONE) << host.out.return_msg;
    EXPECT_EQ(waits > 0, c.opens);
    EXPECT_EQ((host.out.out_flags & PF_OutFlag_FORCE_RERENDER) != 0, c.opens);
    EXPECT_EQ(host.event.evt_out_flags, c.opens ? PF_EO_HANDLED_EVENT : 0);
    EXPECT_EQ(window(), nullptr);
  }
}

TEST_F(CustomControl, OtherEventsAnswerZeroAndDoNothing) {
  EffectHost::Instance& subject = instance();
  const A_long types[] = {PF_Event_NEW_CONTEXT, PF_Event_ACTIVATE, PF_Event_DRAG, 99};
  for (A_long type : types) {
    SCOPED_TRACE(type);
    host.event = PF_EventExtra{};
    host.event.e_type = type;
    host.event.where = PF_Point16{int16_t(host.controlFrame.top + 5), int16_t(host.controlFrame.left + 5)};
    host.event.current_frame = host.controlFrame;
    EXPECT_EQ(host.send(PF_Cmd_EVENT, &subject, &host.event), PF_Err_NONE);
    EXPECT_EQ(host.event.evt_out_flags, 0);
    EXPECT_EQ(host.out.out_flags, 0);
  }
}

struct DrawCase {
  const char* name;
  A_long applId;
  const char* failing;  // a host function made to fail, or null
  uint32_t background;  // the panel pixel beside the logo, ARGB
  int suiteAcquisitions;
};

void PrintTo(const DrawCase& c, std::ostream* os) { *os << c.name; }

// The generic host's panel colour is 0x1234, 0x5678, 0x9ABC.
const DrawCase kDrawCases[] = {
    {"MOTN fixed colour", PF_FourCC("MOTN"), nullptr, 0xFFC2C8D4, 0},
    {"KeyG fixed colour", PF_FourCC("KeyG"), nullptr, 0xFFD0D2D7, 0},
    {"another host's own colour", PF_FourCC("FXTC"), nullptr, 0xFF12569A, 1},
    {"colour call failing", PF_FourCC("FXTC"), "PF_AppGetBgColor", 0xFFFFFFFF, 1},
    {"app suite refused", PF_FourCC("FXTC"), "PF AE App Suite", 0xFFFFFFFF, 0},
};

TEST_F(CustomControl, DrawsTheLogoOnTheHostsBackgroundColour) {
  EffectHost::Instance& subject = instance();
  host.panelColor = PF_App_Color{0x1234, 0x5678, 0x9ABC};
  // A frame wider and taller than the logo, so that the background shows.
  host.controlFrame = PF_Rect16{10, 20, 80, 260};
  // The first draw of an instance also reads the composition switches.
  ASSERT_EQ(host.draw(subject), PF_Err_NONE);
  for (const DrawCase& c : kDrawCases) {
    SCOPED_TRACE(testing::PrintToString(c));
    host.applId = c.applId;
    host.failing.clear();
    if (c.failing) host.failing.insert(c.failing);
    host.panel.make(300, 100, 0, 0x01020304);
    host.acquiredByName.clear();
    host.releasedByName.clear();
    EXPECT_EQ(host.draw(subject), PF_Err_NONE) << host.out.return_msg;
    EXPECT_EQ(host.event.evt_out_flags, PF_EO_HANDLED_EVENT);
    EXPECT_EQ(host.acquiredByName["PF AE App Suite"], c.suiteAcquisitions);
    // Whatever the acquisition gave, the suite is released once when asked for.
    EXPECT_EQ(host.releasedByName["PF AE App Suite"], c.applId == PF_FourCC("FXTC") ? 1 : 0);
    // Beside and below the 175 x 50 logo: the background.
    EXPECT_EQ(host.panel.pixel(20 + 200, 10 + 30), c.background);
    EXPECT_EQ(host.panel.pixel(20 + 10, 10 + 60), c.background);
    // The logo from its top-left corner, unscaled: its frame's light edge, then its face.
    EXPECT_EQ(host.panel.pixel(20, 10), 0xFFD6DCE6u);
    EXPECT_EQ(host.panel.pixel(20 + 5, 10 + 5), 0xFF465468u);
    // Outside the frame the panel is as it was.
    EXPECT_EQ(host.panel.pixel(19, 10), 0x01020304u);
    EXPECT_EQ(host.panel.pixel(260, 40), 0x01020304u);
    EXPECT_EQ(host.panel.pixel(100, 80), 0x01020304u);
  }
}

TEST_F(CustomControl, ADrawWithoutAPanelStillAnswers) {
  EffectHost::Instance& subject = instance();
  host.panel = HostLayer{};
  host.applId = PF_FourCC("MOTN");
  EXPECT_EQ(host.draw(subject), PF_Err_NONE);
  EXPECT_EQ(host.event.evt_out_flags, PF_EO_HANDLED_EVENT);
}

}  // namespace
