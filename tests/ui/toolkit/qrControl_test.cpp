/*
 * Drives a control with scripted mouse input on a headless screen and checks the command messages
 * that reach its parent window. A panel owns the screen, the parent and the control, and the
 * parent's command handler records each message with the tooltip state at that moment. Tests queue
 * input on the screen, call run() and then compare the recorded list with the expected one. Others
 * call the control directly, with no event loop in between.
 */
#include <gtest/gtest.h>

#include <functional>

#include "tests/ui/toolkit/ToolkitHarness.h"

using namespace toolkittest;

namespace {

// The parent's corner is not at the origin, so a mix-up of screen and window coordinates would
// change the results.
constexpr int kLeft = 40, kTop = 60;
constexpr long kID = 7;

// A control that remembers how it looked each time it was redrawn.
class ProbeControl : public qrControl {
 public:
  ProbeControl(qrRect r, qrWindow* parent) : qrControl(r, parent, "probe", kID) {}
  void UpdateControl() override {
    // The look is noted at each redraw, so a click that presses and releases the control leaves
    // true, then false.
    pressedLooks.push_back(IsButtonDownInControl());
    qrControl::UpdateControl();
  }
  std::vector<bool> pressedLooks;
};

// A derived control with its own release message.
class OwnMessageControl : public ProbeControl {
 public:
  using ProbeControl::ProbeControl;
  bool OnMouseUp(qrEvent& e) override {
    // The flag is up only while the base class handles the release, which keeps its tracking but
    // drops its click message. The 77 sent afterwards is then the one message the parent sees.
    m_SuppressClickMessage = true;
    qrControl::OnMouseUp(e);
    m_SuppressClickMessage = false;
    SendControlMessage(77, eEventPlatform);
    return false;
  }
};

struct Message {
  long code;
  // Entering and leaving send the same code, 12345, so this flag is what tells the two apart.
  bool toolTipActive;
  bool operator==(const Message&) const = default;
};

template <class Control = ProbeControl>
struct Panel {
  Panel() : top(log, "top", qrRect(kLeft, kTop, kLeft + 200, kTop + 150)), control(qrRect(20, 20, 80, 60), &top) {
    top.onCommand = [this](qrEvent& e) {
      EXPECT_EQ(e.m_SenderID, kID);
      EXPECT_EQ(e.GetEventType(), eEventCommand);
      messages.push_back({e.m_Message, control.GetToolTipActive()});
    };
    s.run();
  }
  // The order of these members matters: top takes log and control takes top, and destruction runs
  // in reverse, so the control goes before its parent and the screen goes last.
  Screen s;
  CallLog log;
  TopWindow top;
  Control control;
  std::vector<Message> messages;
};

TEST(qrControl, PressAndReleaseMessages) {
  using Script = std::function<void(platform::HeadlessScreen&)>;
  const int inX = kLeft + 30, inY = kTop + 30, outX = kLeft + 150, outY = kTop + 120;
  struct Case {
    const char* what;
    Script script;
    std::vector<Message> messages;
  };
  const Case cases[] = {
      {"click", [&](auto& s) { s.click(inX, inY); }, {{0, false}}},
      {"released outside",
       [&](auto& s) {
         s.mouseDown(inX, inY);
         s.mouseMove(outX, outY);
         s.mouseUp(outX, outY);
       },
       {}},
      {"out and back in",
       [&](auto& s) {
         s.mouseDown(inX, inY);
         s.mouseMove(outX, outY);
         s.mouseMove(inX + 5, inY);
         s.mouseUp(inX + 5, inY);
       },
       {{0, false}}},
      {"double click",
       [&](auto& s) {
         s.click(inX, inY);
         s.click(inX, inY);
       },
       {{0, false}, {1, false}}},
      // The edges belong to the control (60 x 40 from its corner at 20, 20).
      {"release on the far corner",
       [&](auto& s) {
         s.mouseDown(inX, inY);
         s.mouseUp(kLeft + 80, kTop + 60);
       },
       {{0, false}}},
  };
  for (const Case& c : cases) {
    Panel<> p;
    c.script(p.s.screen);
    p.s.run();
    EXPECT_EQ(p.messages, c.messages) << c.what;
  }
}

TEST(qrControl, ADisabledControlLooksPressedButSaysNothing) {
  Panel<> p;
  p.control.DisableControl();
  // Drops the redraws made so far, so that only those of the click are compared.
  p.control.pressedLooks.clear();
  p.s.screen.click(kLeft + 30, kTop + 30);
  p.s.run();
  EXPECT_TRUE(p.messages.empty());
  EXPECT_EQ(p.control.pressedLooks, (std::vector<bool>{true, false}));
  p.control.EnableControl();
  p.s.screen.wait(60);  // not a double click
  p.s.screen.click(kLeft + 30, kTop + 30);
  p.s.run();
  EXPECT_EQ(p.messages, (std::vector<Message>{{0, false}}));
}

TEST(qrControl, TooltipsReportEnteringAndLeaving) {
  struct Case {
    const char* tip;
    bool clearAfter;
    std::vector<Message> messages;
  };
  const Case cases[] = {
      {"Tip", false, {{12345, true}, {12345, false}}},
      {nullptr, false, {}},
      {"Tip", true, {}},  // SetToolTipText(null) turns tracking off
  };
  for (const Case& c : cases) {
    Panel<> p;
    p.control.SetToolTipText(c.tip);
    if (c.clearAfter) p.control.SetToolTipText(nullptr);
    p.s.screen.mouseMove(kLeft + 30, kTop + 30);
    // This second move stays inside the control and must add no message, as entering is reported
    // once.
    p.s.screen.mouseMove(kLeft + 35, kTop + 30);
    p.s.screen.mouseMove(kLeft + 150, kTop + 120);
    p.s.run();
    EXPECT_EQ(p.messages, c.messages) << (c.tip ? c.tip : "none") << c.clearAfter;
    EXPECT_FALSE(p.control.IsMouseInControl());
    EXPECT_EQ(p.top.GetCapturedWindow(), nullptr);  // hover capture ends with the hover
  }
}

TEST(qrControl, DerivedReleaseMessagesReplaceTheClick) {
  Panel<OwnMessageControl> p;
  p.s.screen.click(kLeft + 30, kTop + 30);
  p.s.run();
  EXPECT_EQ(p.messages, (std::vector<Message>{{77, false}}));
}

TEST(qrControl, MessageCodesReachTheParentAsCommands) {
  Panel<> p;
  const long codes[] = {0, 1, 2, 12345, -12345, 13};
  for (long code : codes) p.control.SendControlMessage(code, eEventPlatform);
  // The messages are there without a run(), so SendControlMessage reaches the parent before it
  // returns. A wrong count stops the test here, before the loop indexes the list.
  ASSERT_EQ(p.messages.size(), std::size(codes));
  for (size_t i = 0; i < std::size(codes); ++i) EXPECT_EQ(p.messages[i].code, codes[i]);
  // The parent's event carries the sender and the type asked for.
  std::vector<Call> commands;
  for (const auto& [name, call] : p.log)
    if (call.what == "command") commands.push_back(call);
  ASSERT_EQ(commands.size(), std::size(codes));
  EXPECT_EQ(commands[3], (Call{"command", 0, 0, eEventCommand, kID, 12345}));
  // The panel's handler expects eEventCommand and would fail on the eEventUpdate sent next, so it
  // is removed and the log is read instead.
  p.top.onCommand = nullptr;
  p.control.SendControlMessage(14, eEventUpdate);  // not a platform-built type: kept
  EXPECT_EQ(p.log.back().second, (Call{"command", 0, 0, eEventUpdate, kID, 14}));
  EXPECT_EQ(p.control.GetCommandID(), kID);
  EXPECT_EQ(p.control.GetWindowCommandID(), 0);
}

TEST(qrControl, PtInControlCountsTheEdges) {
  Panel<> p;
  struct Case {
    long x, y;
    bool inside;
  };
  // Points are in the control's own coordinates. It is 60 by 40, so (60, 40) on the far corner is
  // still inside and 61 is the first column out.
  const Case cases[] = {{0, 0, true}, {60, 40, true}, {61, 40, false}, {30, -1, false}};
  for (const Case& c : cases) {
    qrPoint pt(c.x, c.y);
    EXPECT_EQ(p.control.PtInControl(pt), c.inside) << c.x << "," << c.y;
  }
  char name[32];
  // ProbeControl does not override the type name, so the base class's name comes back.
  p.control.GetWinTypeName(name);
  EXPECT_STREQ(name, "qrControl");
}

}  // namespace
