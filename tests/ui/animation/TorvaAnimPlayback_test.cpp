// The animation window's playback on the headless screen, whose clock the
// tests move: the transport buttons of the top bar, starting, switching
// and stopping with Play and Play Workspace, the frame shown for the time
// passed (loop, hold at the end, stop at the end, a marker moved meanwhile),
// the timer that drives it from the event loop, and SetFrame.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/TorvaOptionsWindow.h"
#include "platform/resources/DeliverableResources.h"
#include "platform/toolbox/EventLoopTimers.h"
#include "platform/toolbox/EventManager.h"
#include "platform/toolbox/HeadlessScreen.h"
#include "platform/toolbox/WindowServer.h"
#include "render/driver/TorvaRenderer.h"
#include "tests/app/tracks/TrackTestSupport.h"
#include "tests/support/TestPaths.h"
#include "ui/animation/TorvaAnimWindow.h"
#include "ui/animation/TorvaMultiTrackControl.h"
#include "ui/animation/qrTimeline.h"
#include "ui/toolkit/qrEvent.h"
#include "ui/toolkit/qrPicture.h"
#include "ui/toolkit/qrPictureButton.h"

namespace {

using W = TorvaAnimWindow;

// The window with its play commands wired the way its command dispatch
// routes them, and every command it sends itself written down.
class PlayingWindow : public TorvaAnimWindow {
 public:
  using TorvaAnimWindow::TorvaAnimWindow;
  bool OnCommand(qrEvent& event) override {
    commands.emplace_back(event.m_SenderID, event.m_Message);
    if (event.m_SenderID == kPlay || event.m_SenderID == kPlayWorkspace) {
      PlayCommand(event.m_SenderID);
      return true;
    }
    return TorvaAnimWindow::OnCommand(event);
  }
  std::vector<std::pair<long, long>> commands;
};

// The Set-Up window as far as the paths' switch-off reaches it.
class ViewerWindow : public TorvaOptionsWindow {
 public:
  void RefreshViewer() override { ++refreshes; }
  int refreshes = 0;
};

// Whether the picture shown is the picture resource: the same pixels.
bool SamePicture(qrPicture* shown, long id) {
  qrPicture expected(id);
  if (!shown || expected.GetWidth() == 0 || shown->GetWidth() != expected.GetWidth() ||
      shown->GetHeight() != expected.GetHeight())
    return false;
  shown->LockQrPixels();
  expected.LockQrPixels();
  bool same = true;
  for (long y = 0; y < expected.GetHeight() && same; ++y)
    for (long x = 0; x < expected.GetWidth() && same; ++x)
      for (int c = 1; c < 4; ++c) same = same && shown->GetPtrToDIBBits(x, y)[c] == expected.GetPtrToDIBBits(x, y)[c];
  shown->UnlockQrPixels();
  expected.UnlockQrPixels();
  return same;
}

class PlaybackTest : public tracktest::TrackTest {
 protected:
  void SetUp() override {
    qrEvent::ResetDispatcherState();
    // The program's own pictures, the buttons' faces.
    SetDeliverableResourceFolder(std::string(HALVOREN_FIXTURES) + "/../../resources");
    TrackTest::SetUp();
    app.SetQuiet(true);
    timing()->setFrameStart(0);
    timing()->setFrameEnd(100);
    timing()->setWorkFrameStart(20);
    timing()->setWorkFrameEnd(60);
    timing()->setFPS(30);
    qrRect frame(20, 40, 970, 272);
    window = std::make_unique<PlayingWindow>(frame, "Animation", app.trackManager);
    at(0);
  }
  void TearDown() override {
    window.reset();
    TrackTest::TearDown();
    qrEvent::ResetDispatcherState();
    SetDeliverableResourceFolder("");
  }

  // The marker and the scene's current frame on the frame.
  void at(int frame) {
    tracks().SetCurrFrame(frame);
    window->SetTimeMarker(frame);
  }
  int marker() { return window->GetTrackArea()->GetTimeline()->GetValue(); }
  qrPictureButton* button(long id) { return window->GetTransportButton(id); }
  void setRepeat(bool loop, bool hold) {
    loop ? button(W::kLoop)->SetButtonOn() : button(W::kLoop)->SetButtonOff();
    hold ? button(W::kHoldAtEnd)->SetButtonOn() : button(W::kHoldAtEnd)->SetButtonOff();
  }
  // Ticks since the screen started.
  uint32_t now() { return TickCount(); }
  // The clock moves on to the tick and the next frame is shown.
  bool frameAt(uint32_t tick) {
    screen.passTime(tick - now());
    return window->PlayFrame();
  }
  size_t timers() { return platform::WindowServer::get().timers().size(); }
  // The faces the two play buttons show, each by its off picture.
  std::string playFaces() {
    std::string out;
    for (long id : {W::kPlay, W::kPlayWorkspace}) {
      long face = 0;
      for (long candidate : {20410L, 20422L, 20408L, 20420L})
        if (SamePicture(button(id)->GetOffPicture(), candidate) &&
            SamePicture(button(id)->GetOnPicture(), candidate + 1) &&
            SamePicture(button(id)->GetOverPicture(), candidate) &&
            SamePicture(button(id)->GetDownPicture(), candidate + 1))
          face = candidate;
      out += (out.empty() ? "" : " ") + std::to_string(face);
    }
    return out;
  }

  platform::HeadlessScreen screen{1024, 768};
  std::unique_ptr<PlayingWindow> window;
};

TEST_F(PlaybackTest, TheTransportButtonsStandInTheTopBarWithTheirFaces) {
  const struct {
    long id;
    int left;
    long off;
    bool on;
  } cases[] = {
      {W::kGoToStart, 200, 20404, false}, {W::kStepBack, 236, 20406, false},    {W::kPlayWorkspace, 272, 20408, false},
      {W::kPlay, 308, 20410, false},      {W::kStepForward, 344, 20414, false}, {W::kGoToEnd, 380, 20412, false},
      {W::kLoop, 429, 20416, true},       {W::kHoldAtEnd, 465, 20418, false},   {W::kShowPaths, 514, 20464, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    qrPictureButton* b = button(c.id);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetCommandID(), c.id);
    EXPECT_EQ(b->GetParentWindow(), window.get());
    qrRect r;
    b->GetWindowRect(r);
    EXPECT_EQ((std::vector<long>{r.Left(), r.Top(), r.Width(), r.Height()}), (std::vector<long>{c.left, 37, 36, 22}));
    EXPECT_EQ(b->IsButtonOn(), c.on);
    EXPECT_TRUE(SamePicture(b->GetOffPicture(), c.off));
    EXPECT_TRUE(SamePicture(b->GetOverPicture(), c.off));
    EXPECT_TRUE(SamePicture(b->GetOnPicture(), c.off + 1));
    EXPECT_TRUE(SamePicture(b->GetDownPicture(), c.off + 1));
    EXPECT_FALSE(SamePicture(b->GetOffPicture(), c.off + 1)) << "the faces differ";
  }
  EXPECT_EQ(button(10086), nullptr);
  EXPECT_FALSE(window->AmIPlaying());
  EXPECT_FALSE(window->AmIPlayingWorkspace());
  EXPECT_FALSE(window->AmIInteracting());
  EXPECT_EQ(qrWindow::m_MasterEventMask, W::kEveryEventMask);
  EXPECT_EQ(timers(), 0u);
}

// Play and Play Workspace from every state: the range, the frame it starts
// from (pulled into the range), the faces, the event mask and the timer.
TEST_F(PlaybackTest, ThePlayButtonsStartSwitchAndStopTheirRange) {
  enum Before { kStopped, kPlayingRange, kPlayingWorkArea };
  const struct {
    const char* what;
    Before before;
    int current;
    long command;
    bool playing;
    bool workArea;
    int marker;
    const char* faces;
  } cases[] = {
      {"play from the current frame", kStopped, 50, W::kPlay, true, false, 50, "20422 20408"},
      {"play the work area inside it", kStopped, 50, W::kPlayWorkspace, true, true, 50, "20410 20420"},
      {"before the work area", kStopped, 10, W::kPlayWorkspace, true, true, 20, "20410 20420"},
      {"at the work area's end", kStopped, 60, W::kPlayWorkspace, true, true, 20, "20410 20420"},
      {"at the range's end", kStopped, 100, W::kPlay, true, false, 0, "20422 20408"},
      {"Play again stops", kPlayingRange, 70, W::kPlay, false, false, 70, "20410 20408"},
      {"Play Workspace again stops", kPlayingWorkArea, 40, W::kPlayWorkspace, false, true, 40, "20410 20408"},
      {"switch to the range", kPlayingWorkArea, 40, W::kPlay, true, false, 40, "20422 20408"},
      {"switch to the work area", kPlayingRange, 80, W::kPlayWorkspace, true, true, 20, "20410 20420"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    window->StopPlaying();
    if (c.before != kStopped) window->PlayCommand(c.before == kPlayingRange ? W::kPlay : W::kPlayWorkspace);
    at(c.current);
    window->commands.clear();
    window->PlayCommand(c.command);
    EXPECT_EQ(window->AmIPlaying(), c.playing);
    EXPECT_EQ(window->AmIPlayingWorkspace(), c.workArea);
    EXPECT_EQ(marker(), c.marker);
    EXPECT_EQ(tracks().GetCurrFrame(), c.marker);
    EXPECT_EQ(playFaces(), c.faces);
    EXPECT_EQ(qrWindow::m_MasterEventMask, c.playing ? W::kPlayingEventMask : W::kEveryEventMask);
    EXPECT_EQ(timers(), c.playing ? 1u : 0u);
    const std::vector<std::pair<long, long>> moved = {{W::kFrameChanged, 0}};
    EXPECT_EQ(window->commands, moved) << "the marker moves through SetFrame";
  }
  window->PlayCommand(W::kGoToEnd);
  EXPECT_EQ(timers(), 1u) << "other commands are not play commands";
}

// Frames for the time passed, at 30 frames a second (half a frame a tick):
// a step gives the tick, the marker shown after it and whether playback
// still runs.
TEST_F(PlaybackTest, FramesFollowTheClockAndTheRangeEndLoopsHoldsOrStops) {
  struct Step {
    uint32_t tick;
    int marker;
    bool playing;
  };
  const struct {
    const char* what;
    bool loop, hold;
    int first, last, current;
    std::vector<Step> steps;
  } cases[] = {
      {"loop",
       true,
       false,
       0,
       100,
       0,
       {{1, 0, true}, {20, 10, true}, {200, 100, true}, {202, 0, true}, {206, 2, true}}},
      {"hold, then restart at 160",
       false,
       true,
       0,
       100,
       0,
       {{200, 100, true}, {202, 100, true}, {318, 100, true}, {320, 0, true}, {324, 2, true}}},
      {"neither: stop on the end", false, false, 0, 100, 90, {{10, 95, true}, {22, 100, false}, {40, 100, false}}},
      {"one frame, looping", true, false, 10, 10, 10, {{0, 10, true}, {2, 10, true}, {3, 10, true}, {5, 10, true}}},
      {"one frame, holding", false, true, 10, 10, 10, {{2, 10, true}, {120, 10, true}, {121, 10, true}}},
      {"one frame, neither", false, false, 10, 10, 10, {{2, 10, false}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    window->StopPlaying();
    timing()->setFrameStart(c.first);
    timing()->setFrameEnd(c.last);
    setRepeat(c.loop, c.hold);
    at(c.current);
    const uint32_t start = now();
    window->PlayCommand(W::kPlay);
    for (const Step& s : c.steps) {
      SCOPED_TRACE(s.tick);
      EXPECT_EQ(frameAt(start + s.tick), s.playing);
      EXPECT_EQ(marker(), s.marker);
      EXPECT_EQ(window->AmIPlaying(), s.playing);
    }
    if (!c.steps.back().playing) {
      EXPECT_EQ(timers(), 0u);
      EXPECT_EQ(qrWindow::m_MasterEventMask, W::kEveryEventMask);
      EXPECT_EQ(playFaces(), "20410 20408");
    }
  }
}

// The marker moved under playback (the ruler dragged) is where playback
// goes on from; a pane's control held pauses only what AmIPlaying says.
TEST_F(PlaybackTest, PlaybackGoesOnFromAMovedMarkerAndThroughAnInteraction) {
  const uint32_t t0 = now();
  window->PlayCommand(W::kPlay);
  ASSERT_TRUE(frameAt(t0 + 20));
  ASSERT_EQ(marker(), 10);
  window->GetTrackArea()->GetTimeline()->SetValue(50);
  EXPECT_TRUE(frameAt(t0 + 22));
  EXPECT_EQ(marker(), 50) << "the clock restarts there";
  EXPECT_TRUE(frameAt(t0 + 26));
  EXPECT_EQ(marker(), 52);
  window->PauseDuringInteraction();
  EXPECT_TRUE(window->AmIInteracting());
  EXPECT_FALSE(window->AmIPlaying());
  EXPECT_TRUE(frameAt(t0 + 30));
  EXPECT_EQ(marker(), 54) << "playback itself continues";
  window->UnPauseDuringInteraction();
  EXPECT_TRUE(window->AmIPlaying());
  // A work area moved under playback is read at each frame.
  window->PlayCommand(W::kPlayWorkspace);
  ASSERT_EQ(marker(), 54);
  tracks().SetWorkFrameEnd(55);
  EXPECT_TRUE(frameAt(t0 + 34));
  EXPECT_EQ(marker(), 20) << "past the new end: loops to the start";
}

// The timer plays from the event loop: frames come while nothing waits, a
// waiting event holds them back, and stopping or closing the window ends
// the timer.
TEST_F(PlaybackTest, TheTimerPlaysFramesFromTheEventLoopWhileNoEventWaits) {
  // The window's own activation first: it would hold playback back.
  screen.runUntilIdle([](EventRecord& e) { qrEvent::HandleEvent(&e, true, false, nullptr, nullptr); });
  const uint32_t t0 = now();
  window->PlayCommand(W::kPlay);
  RunCurrentEventLoop(1.0);
  EXPECT_EQ(now(), t0 + 60);
  EXPECT_EQ(marker(), 29) << "the last tick of the timer fell at 59 ticks";
  EXPECT_EQ(tracks().GetCurrFrame(), 29);
  ASSERT_EQ(PostEvent(kHighLevelEvent, 0), noErr);
  RunCurrentEventLoop(1.0);
  EXPECT_EQ(marker(), 29) << "a waiting event ends each burst before its frame";
  EventRecord taken;
  ASSERT_TRUE(GetNextEvent(highLevelEventMask, &taken));
  RunCurrentEventLoop(0.1);
  EXPECT_EQ(marker(), 62);
  window->StopPlaying();
  EXPECT_EQ(timers(), 0u);
  RunCurrentEventLoop(0.5);
  EXPECT_EQ(marker(), 62);
  window->PlayCommand(W::kPlay);
  ASSERT_EQ(timers(), 1u);
  window.reset();
  EXPECT_EQ(timers(), 0u) << "the window takes its timer with it";
  EXPECT_EQ(qrWindow::m_MasterEventMask, W::kEveryEventMask);
  RunCurrentEventLoop(0.5);
}

// SetFrame moves the ruler (unless the frame is negative) and always sends
// the time-marker command with the flag; the scene follows the ruler.
TEST_F(PlaybackTest, SetFrameMovesTheRulerAndSendsTheTimeMarkerCommand) {
  const struct {
    int frame;
    bool flag;
    int ruler;
  } cases[] = {{30, true, 30}, {45, false, 45}, {0, false, 0}, {-1, true, 0}, {-5, false, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.frame);
    tracks().SetCurrFrame(77);
    window->commands.clear();
    window->SetFrame(c.frame, c.flag);
    EXPECT_EQ(marker(), c.ruler);
    EXPECT_EQ(window->GetTimeMarker(), c.ruler);
    EXPECT_EQ(tracks().GetCurrFrame(), c.ruler) << "evaluated at the ruler's frame";
    const std::vector<std::pair<long, long>> sent = {{W::kFrameChanged, c.flag ? 1 : 0}};
    EXPECT_EQ(window->commands, sent);
  }
}

// Idle time starts a deferred work-area playback once; paths that cannot
// be drawn switch themselves off and stop playback.
TEST_F(PlaybackTest, IdleTimeStartsDeferredPlaybackAndPathsSwitchOff) {
  window->OnIdle();
  EXPECT_TRUE(window->commands.empty());
  at(40);
  window->PlayOnIdle();
  window->OnIdle();
  window->OnIdle();
  ASSERT_GE(window->commands.size(), 1u);
  EXPECT_EQ(window->commands.front(), std::make_pair(W::kPlayWorkspace, 0L));
  EXPECT_EQ(std::count(window->commands.begin(), window->commands.end(), std::make_pair(W::kPlayWorkspace, 0L)), 1);
  EXPECT_TRUE(window->AmIPlayingWorkspace());
  EXPECT_TRUE(window->AmIPlaying());

  TorvaRenderer own;
  if (!app.GetRenderer()) app.renderer = &own;
  app.GetRenderer()->SetPathDisplayType(3);
  ViewerWindow viewer;
  app.optionsWindow = &viewer;
  window->commands.clear();
  window->TurnOffShowAnimPaths();
  EXPECT_FALSE(button(W::kShowPaths)->IsButtonOn());
  EXPECT_EQ(app.GetRenderer()->GetPathDisplayType(), 4);
  EXPECT_FALSE(window->AmIPlaying());
  EXPECT_EQ(timers(), 0u);
  EXPECT_EQ(marker(), 40);
  const std::vector<std::pair<long, long>> sent = {{W::kFrameChanged, 1}};
  EXPECT_EQ(window->commands, sent);
  EXPECT_EQ(viewer.refreshes, 1);
  app.optionsWindow = nullptr;
  app.renderer = nullptr;
}

}  // namespace
