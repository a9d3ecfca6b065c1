/*
 * Checks how a modal event loop ends and what it leaves behind, by driving
 * qrEvent::DoEventLoopModal on a headless screen. Clicks are queued before the loop is entered, so
 * the loop itself delivers them to the dialog's command handler, and what that handler throws or
 * posts decides the value returned. The idle limit makes a loop that runs out of input throw
 * instead of waiting. The modal hook, the current port and the qrEventState flags are global, so
 * the tests that set them reset them at the end.
 */
#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>

#include "core/Failure.h"
#include "platform/toolbox/WindowServer.h"
#include "tests/ui/toolkit/ToolkitHarness.h"
#include "ui/toolkit/qrEventState.h"
#include "ui/toolkit/qrServiceHooks.h"

using namespace toolkittest;

namespace {

class Button : public qrControl {
 public:
  Button(qrRect r, qrWindow* parent, long id) : qrControl(r, parent, "button", id) {}
  bool OnPaint(qrEvent&) override { return false; }
};

// A modal dialog at rect with one button in its top-left corner.
struct Dialog {
  Dialog(CallLog& log, const char* name, qrRect rect, long buttonID)
      : window(log, name, rect, true),
        button(qrRect(10, 10, 60, 40), &window, buttonID),
        left(rect.Left()),
        top(rect.Top()) {}
  // The button spans (10, 10) to (60, 40) in the window, so an offset of 20, 20 lies inside it: a
  // dialog at (50, 50) is clicked at (70, 70).
  void click(platform::HeadlessScreen& s) { s.click(left + 20, top + 20); }
  // Declared before the button, which takes its address as parent; destruction then runs in
  // reverse, button first.
  TopWindow window;
  Button button;
  long left, top;
};

int gPrepared = 0;

TEST(qrModalLoop, AFailureEndsTheDialogWithItsNumber) {
  struct Case {
    const char* what;
    std::function<void()> action;
    long result;
  };
  // Only OS and host errors keep their own number. An OS error numbered 0 becomes 100, so it can't
  // be mistaken for the 0 of a normal quit.
  const Case cases[] = {
      {"16-bit error", [] { throw Failure::osError(-43, "file not found"); }, -43},
      {"32-bit error", [] { throw Failure::hostError(-5000, "host refused"); }, -5000},
      {"out of memory", [] { throw Failure::allocation("buffer"); }, 100},
      {"std::bad_alloc", [] { throw std::bad_alloc(); }, 100},
      {"unsupported image", [] { throw Failure::unsupportedImage("16-bit channels"); }, 100},
      {"member missing", [] { throw Failure::memberMissing("group 5"); }, 100},
      {"cancelled with an interrupt code", [] { throw Failure::cancelled("render", 517); }, 100},
      {"anything else", [] { throw std::runtime_error("x"); }, 100},
      {"error numbered 0", [] { throw Failure::osError(0, "no error"); }, 100},
      {"quit", [] { qrEvent::PostQuitMessage(); }, 0},
  };
  SetGlobalGetReadyForModalDialogHook([] { ++gPrepared; });
  for (const Case& c : cases) {
    Screen s;
    platform::WindowServer::get().setIdleLimit(5);  // a dialog that never ends fails, not hangs
    CallLog log;
    Dialog d(log, "Dialog", qrRect(50, 50, 250, 200), 1);
    d.window.onCommand = [&](qrEvent&) { c.action(); };
    d.click(s.screen);
    // Reset just before the loop starts, so the count covers this one call.
    gPrepared = 0;
    EXPECT_EQ(qrEvent::DoEventLoopModal(d.window.GetPlatformWindow()), c.result) << c.what;
    EXPECT_EQ(gPrepared, 1);  // playback is stopped before every modal loop
  }
  SetGlobalGetReadyForModalDialogHook(nullptr);
}

TEST(qrModalLoop, NestedDialogsEndOneAtATime) {
  Screen s;
  platform::WindowServer::get().setIdleLimit(5);
  CallLog log;
  Dialog outer(log, "Outer", qrRect(50, 50, 250, 200), 1);
  Button quit(qrRect(10, 100, 60, 130), &outer.window, 2);
  // Starts at a value the inner loop is not expected to return, so a handler that never ran is
  // noticed.
  long innerResult = 1;
  int beepsWhileInner = 0;
  outer.window.onCommand = [&](qrEvent& e) {
    if (e.m_SenderID == 2) {
      qrEvent::PostQuitMessage();
      return;
    }
    // Lies right of the outer dialog, which ends at x = 250, so no click can hit both.
    Dialog inner(log, "Inner", qrRect(300, 50, 450, 200), 3);
    inner.window.onCommand = [](qrEvent&) { throw Failure::osError(-43, "file not found"); };
    const int beeps = s.screen.beeps();
    innerResult = qrEvent::DoEventLoopModal(inner.window.GetPlatformWindow());
    beepsWhileInner = s.screen.beeps() - beeps;
  };
  outer.click(s.screen);              // opens the inner dialog
  s.screen.click(50 + 20, 50 + 110);  // the outer's quit: refused while the inner is open
  s.screen.click(300 + 20, 50 + 20);  // the inner fails with -43
  s.screen.click(50 + 20, 50 + 110);  // now the outer quits
  EXPECT_EQ(qrEvent::DoEventLoopModal(outer.window.GetPlatformWindow()), 0);
  EXPECT_EQ(innerResult, -43);
  EXPECT_EQ(beepsWhileInner, 1);
  std::vector<long> senders;
  for (const auto& [name, call] : log)
    if (call.what == "command") senders.push_back(call.a);
  // Sender 2 appears once and last: the refused click was dropped, not kept for later.
  EXPECT_EQ(senders, (std::vector<long>{1, 3, 2}));
}

// An exception from the event source leaves the loop, and with it the port,
// the dialog stack and the outer loop's flags as they were before it ran.
TEST(qrModalLoop, AnExceptionLeavingTheLoopRestoresPortAndDialogStack) {
  Screen s;
  platform::WindowServer::get().setIdleLimit(0);  // the first wait without input throws
  CallLog log;
  Dialog d(log, "Dialog", qrRect(50, 50, 250, 200), 1);
  platform::GrafPort other;
  other.create(4, 4, 0xFFFFFFFF);
  SetPort(&other);
  const long depth = qrEventState::gCurDlgIndex;
  // Values an outer loop might have left; both differ from the resting false and 0, so a plain
  // reset would not pass for a restore.
  qrEventState::gDone = true;
  qrEventState::gModalError = -7;
  EXPECT_THROW(qrEvent::DoEventLoopModal(d.window.GetPlatformWindow()), std::runtime_error);
  GrafPtr port = nullptr;
  GetPort(&port);
  EXPECT_EQ(port, &other);
  EXPECT_EQ(qrEventState::gCurDlgIndex, depth);
  EXPECT_EQ(qrEventState::gDlgStack[depth + 1], nullptr);
  EXPECT_TRUE(qrEventState::gDone);
  EXPECT_EQ(qrEventState::gModalError, -7);
  qrEventState::gDone = false;
  qrEventState::gModalError = 0;
  // The port is a local, so it must stop being current before it is destroyed.
  SetPort(nullptr);
}

}  // namespace
