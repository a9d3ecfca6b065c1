#include "ToolboxSupport.h"

#include <stdexcept>

using ToolboxTimers = ToolboxTest;

namespace {

struct Log {
  std::vector<double> times;
  int removeAfter = -1;
  std::vector<bool> buttonSeen;
};

void record(EventLoopTimerRef timer, void* data) {
  auto* log = static_cast<Log*>(data);
  log->times.push_back(platform::WindowServer::get().now());
  log->buttonSeen.push_back(platform::WindowServer::get().input().button);
  if (int(log->times.size()) == log->removeAfter) RemoveEventLoopTimer(timer);
}

void waitTicks(uint32_t ticks) {
  EventRecord ev;
  WaitNextEvent(everyEvent, &ev, ticks, nullptr);
}

}  // namespace

// Timers fire at their exact times on the screen's clock while the event
// calls wait.
TEST_F(ToolboxTimers, RepeatingTimerFiresOnSchedule) {
  Log log;
  EventLoopTimerRef timer = nullptr;
  ASSERT_EQ(InstallEventLoopTimer(GetMainEventLoop(), 0.5, 0.25, NewEventLoopTimerUPP(record), &log, &timer), noErr);
  waitTicks(60);
  EXPECT_EQ(log.times, (std::vector<double>{0.5, 0.75, 1.0}));
  EXPECT_EQ(RemoveEventLoopTimer(timer), noErr);
  EXPECT_NE(RemoveEventLoopTimer(timer), noErr);
  waitTicks(60);
  EXPECT_EQ(log.times.size(), 3u);
}

TEST_F(ToolboxTimers, OneShotRearmedAndRemovedFromItsOwnCallback) {
  Log once, self;
  EventLoopTimerRef oneShot = nullptr;
  InstallEventLoopTimer(GetMainEventLoop(), 0.1, 0, record, &once, &oneShot);
  self.removeAfter = 2;
  InstallEventLoopTimer(GetMainEventLoop(), 0, 0.05, record, &self, nullptr);
  waitTicks(60);
  EXPECT_EQ(once.times, (std::vector<double>{0.1}));
  EXPECT_EQ(self.times.size(), 2u);
  ASSERT_EQ(SetEventLoopTimerNextFireTime(oneShot, 0.5), noErr);
  waitTicks(60);
  EXPECT_EQ(once.times, (std::vector<double>{0.1, 1.5}));
  // A negative delay waits for a fire time to be set.
  Log never;
  InstallEventLoopTimer(GetMainEventLoop(), kEventDurationForever, 0, record, &never, nullptr);
  waitTicks(120);
  EXPECT_TRUE(never.times.empty());
}

// A timer due before scripted input fires before that input is taken.
TEST_F(ToolboxTimers, TimersFireBetweenScriptedInput) {
  Log log;
  InstallEventLoopTimer(GetMainEventLoop(), 0.5, 0, record, &log, nullptr);
  screen.wait(60);
  screen.mouseDown(10, 30);
  EventRecord ev;
  WaitNextEvent(mDownMask, &ev, 120, nullptr);
  EXPECT_EQ(ev.what, mouseDown);
  EXPECT_EQ(ev.when, 60u);
  ASSERT_EQ(log.times.size(), 1u);
  EXPECT_FALSE(log.buttonSeen[0]);
  RunCurrentEventLoop(0.5);
  EXPECT_DOUBLE_EQ(screen.now(), 1.5);
}

// An event loop with nothing to do calls the idle handler; one that idles
// on without input past the limit stops with an error instead of hanging.
TEST_F(ToolboxTimers, IdleHandlerAndIdleLimit) {
  int idles = 0;
  platform::WindowServer::get().setIdleHandler([&] {
    if (++idles == 3) screen.click(5, 30);
  });
  EventRecord ev;
  bool sawClick = false;
  for (int i = 0; i < 10 && !sawClick; ++i) sawClick = WaitNextEvent(mDownMask, &ev, 1, nullptr);
  EXPECT_TRUE(sawClick);
  EXPECT_EQ(idles, 3);
  platform::WindowServer::get().setIdleHandler(nullptr);
  platform::WindowServer::get().setIdleLimit(10);
  EXPECT_THROW(
      {
        for (;;) WaitNextEvent(everyEvent, &ev, 60, nullptr);
      },
      std::runtime_error);
}

// Passing time moves the clock alone, as a busy program's: a timer that
// fell due meanwhile fires at the next event call, once, and scripted
// input still comes at its own time.
TEST_F(ToolboxTimers, PassingTimeMovesTheClockWithoutFiringTimers) {
  Log log;
  InstallEventLoopTimer(GetMainEventLoop(), 0.1, 0.5, record, &log, nullptr);
  screen.passTime(90);
  EXPECT_EQ(TickCount(), 90u);
  EXPECT_DOUBLE_EQ(screen.now(), 1.5);
  EXPECT_TRUE(log.times.empty());
  screen.wait(30);
  screen.mouseDown(10, 30);
  EventRecord ev;
  ASSERT_TRUE(WaitNextEvent(mDownMask, &ev, 60, nullptr));
  EXPECT_EQ(ev.when, 120u);
  EXPECT_EQ(log.times, (std::vector<double>{1.5, 2.0}));
}
