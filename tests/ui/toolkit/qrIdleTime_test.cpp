// The toolkit's loop on a screen that really waits: a program that only
// waits for its user sleeps in the event wait until input comes or its idle
// work is due, and the screen is shown again only after the program ran.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/toolbox/EventLoopTimers.h"
#include "platform/toolbox/IdleTime.h"
#include "platform/toolbox/ScreenBackend.h"
#include "platform/toolbox/WindowServer.h"
#include "tests/ui/toolkit/ToolkitHarness.h"

namespace {

// A desktop screen whose clock moves on to where the program waits until,
// or to the next input of the test's script, whichever comes first. It
// counts the waits and the showings of the screen.
class WaitingScreen : public platform::ScreenBackend {
 public:
  bool headless() const override { return false; }
  double now() const override { return fNow; }
  void waitUntil(double time, platform::RawInputQueue& queue) override {
    ++waits;
    double until = time;
    if (!script.empty()) until = std::min(until, script.front().when);
    // A wait with nothing to end it fails the test instead of hanging it.
    if (!std::isfinite(until)) throw std::runtime_error("the loop waits for ever");
    fNow = std::max(fNow, until);
    while (!script.empty() && script.front().when <= fNow) {
      queue.push_back(script.front());
      script.pop_front();
    }
  }
  void present(const platform::PixelBuffer&) override { ++presents; }
  bool wantsPresent() const override { return true; }
  std::string clipboardText() override { return {}; }
  void setClipboardText(const std::string&) override {}

  std::deque<platform::RawInput> script;
  int waits = 0;
  int presents = 0;

 private:
  double fNow = 0;
};

// A window whose idle work comes back every `interval` ticks (a caret's
// blink), or never with 0; it notes the tick of every idle pass.
class IdleWindow : public toolkittest::TopWindow {
 public:
  IdleWindow(toolkittest::CallLog& log, uint32_t interval_)
      : TopWindow(log, "idle", qrRect(20, 40, 220, 200)), interval(interval_) {}
  void OnIdle() override {
    passes.push_back(TickCount());
    if (interval) RequestIdleAt(TickCount() + interval);
  }
  uint32_t interval;
  std::vector<uint32_t> passes;
};

void askForIdleNow(EventLoopTimerRef, void*) { RequestIdleAt(TickCount()); }

struct IdleCase {
  const char* name;
  uint32_t interval;  // ticks between the window's idle passes; 0: none asked for
  double timerAt;     // a timer that asks for idle time then; negative: none
  double quitAt;      // the host's quit request, which ends the loop
  std::vector<uint32_t> passes;
};

void PrintTo(const IdleCase& c, std::ostream* os) { *os << c.name; }

const IdleCase kIdleCases[] = {
    // One pass follows the window's own events (activation, painting), the
    // next comes with the input that ends the run: 2 passes in 10 s, not 600.
    {"nothing due: the loop sleeps until input", 0, -1, 10, {1, 600}},
    {"a caret's blink: a pass when it is due, on time", 30, -1, 2, {1, 31, 61, 91, 120}},
    {"a timer asking for idle time ends the wait", 0, 0.5, 1, {1, 30, 60}},
};

class qrIdleTime : public ::testing::TestWithParam<IdleCase> {};

TEST_P(qrIdleTime, NullEventsComeOnlyWhenIdleWorkIsDue) {
  const IdleCase& c = GetParam();
  // Made first, gone last: the harness's headless screen comes back after
  // the window has gone.
  toolkittest::Screen harness;
  auto owned = std::make_unique<WaitingScreen>();
  WaitingScreen& desktop = *owned;
  platform::WindowServer& server = platform::WindowServer::get();
  server.reset(640, 480, std::move(owned));
  platform::RawInput quit;
  quit.kind = platform::RawInput::Kind::Quit;
  quit.when = c.quitAt;
  desktop.script.push_back(quit);
  server.setQuitHandler([] { qrEvent::PostQuitMessage(); });
  if (c.timerAt >= 0)
    InstallEventLoopTimer(GetMainEventLoop(), c.timerAt, 0, NewEventLoopTimerUPP(askForIdleNow), nullptr, nullptr);
  toolkittest::CallLog log;
  IdleWindow window(log, c.interval);

  qrEvent::DoEventLoop();

  EXPECT_EQ(window.passes, c.passes);
  EXPECT_DOUBLE_EQ(server.now(), c.quitAt);
  // The screen is shown before a wait only when the program ran since the
  // last showing: no more often than the passes.
  EXPECT_LE(desktop.presents, int(c.passes.size()) + 1);
  EXPECT_LE(desktop.waits, int(c.passes.size()) + 3);
}

INSTANTIATE_TEST_SUITE_P(Loops, qrIdleTime, ::testing::ValuesIn(kIdleCases));

}  // namespace
