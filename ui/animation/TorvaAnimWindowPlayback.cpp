// The animation window's playback and frame control: the transport, loop
// and path buttons of the top bar, the play commands, the timer that shows
// the frame belonging to the time passed, and the one path by which the
// editor moves the time marker.
#include <cmath>
#include <cstdint>
#include <string>

#include "animation/AnimTrackSegment.h"
#include "app/TorvaApp.h"
#include "app/TorvaOptionsWindow.h"
#include "app/tracks/TorvaTrackManager.h"
#include "core/ScopeGuard.h"
#include "platform/toolbox/EventManager.h"
#include "render/driver/TorvaRenderer.h"
#include "ui/animation/TorvaAnimWindow.h"
#include "ui/animation/TorvaMultiTrackControl.h"
#include "ui/animation/TorvaTrackControl.h"
#include "ui/animation/TorvaTrackSegmentControl.h"
#include "ui/animation/qrTimeline.h"
#include "ui/controls/TorvaMakeControl.h"
#include "ui/toolkit/qrEvent.h"

namespace {

constexpr int kTransportTop = 37;
constexpr int kTransportWidth = 36;
constexpr int kTransportHeight = 22;
constexpr EventTimerInterval kPlayInterval = 0.033;
constexpr int kTicksPerSecond = 60;
// The renderer's path display type that hides the paths.
constexpr int kPathsHidden = 4;

// The faces of the play buttons: stopped, and while their range plays.
constexpr long kPlayOff = 20410, kPlayingOff = 20422;
constexpr long kPlayWorkspaceOff = 20408, kPlayingWorkspaceOff = 20420;

// The timer whose callback is running, none when none is: a burst of
// frames ends as soon as its timer is removed, by whatever the idle time
// it hands out did (a stop, the window going).
EventLoopTimerRef gFiringTimer = nullptr;

// Each face's pressed look is the next picture; the over look repeats
// the off face and the down look the on face.
void SetFaces(qrPictureButton& button, long off) {
  button.SetOffPictureID(off);
  button.SetOnPictureID(off + 1);
  button.SetOverPictureID(off);
  button.SetDownPictureID(off + 1);
}

qrPictureButton* MakeTopBarButton(qrWindow* parent, long id, int left, long off) {
  qrRect rect(left, kTransportTop, left + kTransportWidth, kTransportTop + kTransportHeight);
  qrPictureButton* button = TorvaMakeControl<qrPictureButton>("transport button", rect, parent, id);
  SetFaces(*button, off);
  return button;
}

bool IsOn(const std::unique_ptr<qrPictureButton>& button) { return button && button->IsButtonOn(); }

}  // namespace

void TorvaAnimWindow::CreateTransportButtons() {
  const struct {
    std::unique_ptr<qrPictureButton>& member;
    long id;
    int left;
    long off;
    bool on;
  } buttons[] = {
      {m_GoToStartButton, kGoToStart, 200, 20404, false},
      {m_StepBackButton, kStepBack, 236, 20406, false},
      {m_PlayWorkspaceButton, kPlayWorkspace, 272, kPlayWorkspaceOff, false},
      {m_PlayButton, kPlay, 308, kPlayOff, false},
      {m_StepForwardButton, kStepForward, 344, 20414, false},
      {m_GoToEndButton, kGoToEnd, 380, 20412, false},
      {m_LoopButton, kLoop, 429, 20416, true},
      {m_HoldButton, kHoldAtEnd, 465, 20418, false},
      {m_ShowPathsButton, kShowPaths, 514, 20464, true},
  };
  for (const auto& b : buttons) {
    b.member.reset(MakeTopBarButton(this, b.id, b.left, b.off));
    if (b.on) b.member->SetButtonOn();
  }
}

qrPictureButton* TorvaAnimWindow::GetTransportButton(long id) const {
  switch (id) {
    case kGoToStart: return m_GoToStartButton.get();
    case kStepBack: return m_StepBackButton.get();
    case kPlayWorkspace: return m_PlayWorkspaceButton.get();
    case kPlay: return m_PlayButton.get();
    case kStepForward: return m_StepForwardButton.get();
    case kGoToEnd: return m_GoToEndButton.get();
    case kLoop: return m_LoopButton.get();
    case kHoldAtEnd: return m_HoldButton.get();
    case kShowPaths: return m_ShowPathsButton.get();
    default: return nullptr;
  }
}

void TorvaAnimWindow::ShowPlayFaces(bool redraw) {
  if (!m_PlayButton || !m_PlayWorkspaceButton) return;
  SetFaces(*m_PlayButton, m_Playing && !m_PlayWorkspace ? kPlayingOff : kPlayOff);
  SetFaces(*m_PlayWorkspaceButton, m_Playing && m_PlayWorkspace ? kPlayingWorkspaceOff : kPlayWorkspaceOff);
  if (!redraw) return;
  m_PlayButton->UpdateControl();
  m_PlayWorkspaceButton->UpdateControl();
}

void TorvaAnimWindow::ReadPlayRange() {
  m_PlayRangeStart = m_PlayWorkspace ? m_Tracks.GetWorkFrameStart() : m_Tracks.GetFrameStart();
  m_PlayRangeEnd = m_PlayWorkspace ? m_Tracks.GetWorkFrameEnd() : m_Tracks.GetFrameEnd();
  // A start frame at the range's end would show one frame and loop.
  if (m_PlayStartFrame < m_PlayRangeStart || m_PlayStartFrame >= m_PlayRangeEnd) m_PlayStartFrame = m_PlayRangeStart;
}

int TorvaAnimWindow::RulerValue() const {
  qrTimeline* ruler = m_MultiTrack ? m_MultiTrack->GetTimeline() : nullptr;
  return ruler ? ruler->GetValue() : m_TimeMarker;
}

void TorvaAnimWindow::PlayCommand(long id) {
  if (id != kPlay && id != kPlayWorkspace) return;
  const bool workspace = id == kPlayWorkspace;
  const int current = m_Tracks.GetCurrFrame();
  // The button of the range that plays stops it; the other one switches
  // to its range from the current frame.
  const bool stop = m_Playing && workspace == m_PlayWorkspace;
  StopPlaying();
  m_Playing = !stop;
  m_FramesPerTick = m_Tracks.GetFrameRate() / kTicksPerSecond;
  m_PlayStartTick = static_cast<int32_t>(TickCount());
  m_PlayStartFrame = current;
  m_PlayWorkspace = workspace;
  ReadPlayRange();
  ShowPlayFaces(true);
  // A toggle that stops playback leaves the marker inside the range too.
  SetFrame(m_PlayStartFrame, false);
  m_HoldingAtEnd = false;
  m_LastPlayedFrame = m_PlayStartFrame;
  if (m_Playing) m_PlayTimer.Install(this);
}

bool TorvaAnimWindow::PlayFrame() {
  if (!m_Playing) return false;
  const int32_t now = static_cast<int32_t>(TickCount());
  // The user moved the marker meanwhile: play on from there.
  if (!m_HoldingAtEnd && m_LastPlayedFrame != RulerValue()) {
    m_PlayStartTick = now;
    m_PlayStartFrame = RulerValue();
  }
  const double rate = m_Tracks.GetFrameRate();
  m_FramesPerTick = rate / kTicksPerSecond;
  // Ticks as a signed difference, so that a counter that wraps between
  // the two reads still gives the time passed.
  const int32_t elapsed = static_cast<int32_t>(static_cast<uint32_t>(now) - static_cast<uint32_t>(m_PlayStartTick));
  const double exact = std::trunc(m_PlayStartFrame + m_FramesPerTick * elapsed);
  int32_t frame = exact >= INT32_MAX ? INT32_MAX : exact <= INT32_MIN ? INT32_MIN : static_cast<int32_t>(exact);
  // The range may have changed under playback.
  ReadPlayRange();
  if (frame > m_PlayRangeEnd) {
    bool restart = IsOn(m_LoopButton);
    if (!restart && IsOn(m_HoldButton)) {
      m_HoldingAtEnd = true;
      // Two seconds of frames past the end.
      restart = frame >= m_PlayRangeEnd + 2.0 * rate;
    } else if (!restart) {
      m_HoldingAtEnd = false;
      SetFrame(m_PlayRangeEnd, false);
      m_Playing = false;
    }
    if (restart) {
      m_HoldingAtEnd = false;
      m_PlayStartTick = now;
      m_PlayStartFrame = frame = m_PlayRangeStart;
    }
  }
  if (!m_Playing) {
    StopPlaying();
    SetFrame(RulerValue(), false);
    return false;
  }
  if (!m_HoldingAtEnd) SetFrame(frame, false);
  if (m_MultiTrack) m_MultiTrack->UpdateTopWindow(true);
  m_LastPlayedFrame = frame;
  return true;
}

void TorvaAnimWindow::PlayFrameFunc(EventLoopTimerRef timer, void* data) {
  auto* window = static_cast<TorvaAnimWindow*>(data);
  const ValueSaver<EventLoopTimerRef> firing(gFiringTimer, timer);
  EventRecord record;
  bool first = true;
  uint32_t shownAt = 0;
  // Frames follow each other while no event waits and time moves on; a
  // waiting event (other than an update) ends the burst until the next
  // tick of the timer.
  while (!EventAvail(static_cast<EventMask>(qrWindow::m_MasterEventMask), &record)) {
    const uint32_t now = TickCount();
    if (!first && now == shownAt) return;
    first = false;
    shownAt = now;
    if (!window->PlayFrame()) return;
    // The null event gives the windows their idle time.
    qrEvent::HandleEvent(&record, true, false, nullptr, nullptr);
    if (gFiringTimer != timer) return;
  }
}

void TorvaAnimWindow::PlayTimer::Install(TorvaAnimWindow* window) {
  Remove();
  static const EventLoopTimerUPP callback = NewEventLoopTimerUPP(&TorvaAnimWindow::PlayFrameFunc);
  qrWindow::m_MasterEventMask = kPlayingEventMask;
  if (InstallEventLoopTimer(GetCurrentEventLoop(), 0, kPlayInterval, callback, window, &m_Ref) != noErr)
    m_Ref = nullptr;
}

void TorvaAnimWindow::PlayTimer::Remove() {
  if (!m_Ref) return;
  if (gFiringTimer == m_Ref) gFiringTimer = nullptr;
  RemoveEventLoopTimer(m_Ref);
  m_Ref = nullptr;
  qrWindow::m_MasterEventMask = kEveryEventMask;
}

void TorvaAnimWindow::StopPlaying() {
  m_Playing = false;
  log.push_back("StopPlaying");
  ShowPlayFaces(false);
  m_PlayTimer.Remove();
  qrWindow::m_MasterEventMask = kEveryEventMask;
}

void TorvaAnimWindow::SetFrame(int frame, bool flag) {
  log.push_back("SetFrame " + std::to_string(frame));
  if (frame >= 0) SetTimeMarker(frame);
  m_TimeMarker = RulerValue();
  // The time-marker command evaluates the frame.
  SendMessage(kFrameChanged, flag ? 1 : 0, eEventPlatform);
}

void TorvaAnimWindow::SetTimeMarker(int frame) {
  m_TimeMarker = frame;
  m_MultiTrack->GetTimeline()->SetValue(frame);
}

void TorvaAnimWindow::MakeSureWeAreOnSegmentFirstFrame() {
  int row = -1, index = -1;
  TorvaTrackControl* lane = m_Tracks.GetFirstTrackWithPrimarySelectedSegment(&row, &index);
  TorvaTrackSegmentControl* bar = lane ? lane->GetSegmentControl(index) : nullptr;
  AnimTrackSegment* segment = bar ? bar->GetSegment() : nullptr;
  if (segment) SetFrame(segment->getFrameStart(), false);
}

void TorvaAnimWindow::TurnOffShowAnimPaths() {
  if (m_ShowPathsButton) m_ShowPathsButton->SetButtonOff();
  TorvaApp* app = GetApp();
  if (TorvaRenderer* renderer = app ? app->GetRenderer() : nullptr) renderer->SetPathDisplayType(kPathsHidden);
  StopPlaying();
  SetFrame(RulerValue(), true);
  if (app && app->optionsWindow) app->optionsWindow->RefreshViewer();
}

void TorvaAnimWindow::OnIdle() {
  if (!m_PlayOnIdle) return;
  m_PlayOnIdle = false;
  SendMessage(kPlayWorkspace, 0, eEventPlatform);
}
