// The animation window's top-level commands: the top bar, the track area's
// ruler, zoom, scroll and twirl controls, the frame and segment time fields,
// and the commands other code sends the window.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <string>

#include "animation/AnimTrackSegment.h"
#include "app/TorvaApp.h"
#include "app/scenemanager/TorvaSceneManager.h"
#include "app/tracks/TorvaTrackManager.h"
#include "materials/ImageMedia.h"
#include "render/driver/TorvaRenderer.h"
#include "scene/ProfileM.h"
#include "ui/animation/TorvaAnimPane.h"
#include "ui/animation/TorvaAnimWindow.h"
#include "ui/animation/TorvaMultiTrackControl.h"
#include "ui/animation/TorvaTrackControl.h"
#include "ui/animation/TorvaTrackSegmentControl.h"
#include "ui/animation/qrTimeline.h"
#include "ui/panels/TorvaValueDialog.h"
#include "ui/toolkit/qrCheckbox.h"
#include "ui/toolkit/qrEditField.h"
#include "ui/toolkit/qrEvent.h"
#include "ui/toolkit/qrMenu.h"
#include "ui/toolkit/qrPictureButton.h"
#include "ui/toolkit/qrScrollbar.h"
#include "ui/toolkit/qrSlider.h"

namespace {

// The renderer's path display types: every path, and none.
constexpr int kPathsShown = 3;
constexpr int kPathsHidden = 4;
// A slider's message when a drag begins.
constexpr long kDragBegins = -12345;
// The last frame a typed frame range may reach: room is left for the
// arithmetic that views and segments do on frame numbers.
constexpr int kLastRangeFrame = INT_MAX / 4;
// The shortest frame range a typed Duration gives: a range without time has
// nothing to play, gives the time marker no room and leaves the ruler no
// span to show as the range.
constexpr int kShortestDuration = 1;
// Items of the menus that other handlers carry out without an undo step
// here: the pose edits of Object Animations and the first Add Camera Pose.
constexpr long kFirstAddCameraPose = 10049;
constexpr long kConvertTrack = 10070;
// The frame-rate menu's items.
constexpr long kShowTimeCode = 10058;
constexpr long kShowFrames = 10059;
constexpr long kFirstRate = 10060;
constexpr long kCustomRate = 10065;
constexpr double kRates[] = {15.0, 24.0, 25.0, 29.97, 30.0};

}  // namespace

bool TorvaAnimWindow::OnCommandTopEvents(qrEvent& event) {
  const long message = event.m_Message;
  switch (event.m_SenderID) {
    case TorvaMultiTrackControl::kTwirl: {
      qrPictureButton* twirl = m_MultiTrack->GetTwirl();
      twirl->ToggleOnOffState();
      SendMessage(kRelayout, -1, eEventPlatform);
      if (!HaveITwirled()) IHaveTwirled();
      break;
    }
    case kMotionBlurMenuID: MotionBlurCommand(message); break;
    case kShutterID: ShutterCommand(message); break;
    case TorvaMultiTrackControl::kZoomIn:
    case TorvaMultiTrackControl::kZoomOut:
    case TorvaMultiTrackControl::kZoomFit: Zoom(event.m_SenderID, event.m_ShiftDown); break;
    case kFrameChanged: RulerReport(message, event.m_Target == m_MultiTrack); break;
    case TorvaMultiTrackControl::kHorzScroll:
      RecordTimingStep();
      ScrollHorizontally(event.m_EventType, message);
      break;
    case TorvaMultiTrackControl::kVertScroll: ScrollVertically(event.m_EventType, message); break;
    case kRelayout: Relayout(message); break;
    case kTrackMenuID: OnTrackCommandsMenu(event); break;
    case kShowPathsID: TogglePaths(); break;
    case kAddPose:
      log.push_back("AddPose " + std::to_string(message));
      AddObjectPose(message);
      break;
    case kAddTransition:
      log.push_back("AddTransition " + std::to_string(message));
      AddTransitionAtFrame();
      break;
    case kSetAsStartingPosition: SetAsStartingPosition(); break;
    case kReverseArchDirection: ReverseArchDirection(); break;
    case kEasyID: ShowEasyOrAdvanced(false); break;
    case kAdvancedID: ShowEasyOrAdvanced(true); break;
    case kFrameRateMenuID: FrameRateCommand(message); break;
    case kSegStartID:
    case kSegEndID: SegmentTimeField(event.m_SenderID); break;
    case kConvertTrack: ConvertTrack(); break;
    case TorvaMultiTrackControl::kCurrentFrame: CurrentFrameField(); break;
    case kStartID:
    case kDurationID: FrameRangeFields(); break;
    case kGoToStart:
    case kStepBack:
    case kStepForward:
    case kGoToEnd: StepTo(event.m_SenderID); break;
    case kPlay:
    case kPlayWorkspace: PlayCommand(event.m_SenderID); break;
    case kLoop:
    case kHoldAtEnd: ToggleLoopButtons(event.m_SenderID); break;
    case kObjectAnimMenuID:
      if (message != kAddPose && message != kSetAsStartingPosition && message != kReverseArchDirection)
        RecordTrackStep();
      OnAnimPresetsMenu(event, "Object Animations", 0);
      break;
    case kCameraAnimMenuID:
      if (message != kFirstAddCameraPose) RecordTrackStep();
      OnAnimPresetsMenu(event, "Camera Animations", 1);
      break;
    case kObjectTryID:
    case kCameraTryID: TryPreset(event); break;
    default: break;
  }
  return false;
}

void TorvaAnimWindow::StepTo(long button) {
  qrTimeline* ruler = m_MultiTrack->GetTimeline();
  const int value = ruler->GetValue();
  int frame = value;
  switch (button) {
    case kGoToStart: frame = ruler->GetFrameStart(); break;
    case kStepBack: frame = std::max(value - 1, 0); break;
    case kStepForward: frame = value + 1; break;
    case kGoToEnd: frame = ruler->GetFrameEnd(); break;
    default: return;
  }
  ruler->SetValue(frame);
  SetFrame(ruler->GetValue(), false);
}

bool TorvaAnimWindow::GetMotionBlurPasses(int* passes) {
  return GetIntValue("Motion Blur Passes", "Set the number of motion blur passes:", 40, *passes, passes);
}

int TorvaAnimWindow::ReadTimeField(qrEditField* field) const {
  if (!m_Tracks.GetDisplayAsFrames()) return m_Tracks.TimecodeToFrames(field->Text().c_str());
  // More digits than a frame number holds saturate instead of wrapping.
  const long long frames = std::strtoll(field->Text().c_str(), nullptr, 10);
  return static_cast<int>(std::clamp<long long>(frames, INT_MIN, INT_MAX));
}

void TorvaAnimWindow::WriteTimeField(qrEditField* field, int frames) const {
  if (!field) return;
  if (m_Tracks.GetDisplayAsFrames()) {
    field->SetInt(frames);
    return;
  }
  char text[qrTimeline::kTimecodeSize];
  m_Tracks.FramesToTimecode(frames, text, true);
  field->SetText(text);
}

void TorvaAnimWindow::TakeRulerView() {
  qrTimeline* ruler = m_MultiTrack->GetTimeline();
  m_Tracks.SetVisibleFrameStart(ruler->GetVisibleStart());
  m_Tracks.SetVisibleFrameEnd(ruler->GetVisibleEnd());
}

void TorvaAnimWindow::ResizeSegments() {
  m_Tracks.RecalcSegmentSizes(nullptr);
  m_MultiTrack->SetupInterface();
}

void TorvaAnimWindow::RulerReport(long message, bool fromRuler) {
  qrTimeline* ruler = m_MultiTrack->GetTimeline();
  int frame = ruler->GetValue();
  m_Tracks.SetFrame(frame);
  // The marker may be dragged past the frame end; the scene then stays at
  // its last frame, and the clocks and the field say which frame it shows.
  frame = std::clamp(frame, m_Tracks.GetFrameStart(), std::max(m_Tracks.GetFrameStart(), m_Tracks.GetFrameEnd()));
  ProfileM::setCurrentFrame(frame - m_Tracks.GetFrameStart());
  const double rate = m_Tracks.GetFrameRate();
  if (rate > 0) ImageMedia::m_CurrentTime = frame / rate;
  ruler->UpdateControl();

  WriteTimeField(m_MultiTrack->GetCurrentFrameField(), frame);
  WriteTimeField(m_StartField.get(), m_Tracks.GetFrameStart());
  WriteTimeField(m_DurationField.get(), m_Tracks.GetFrameEnd() - m_Tracks.GetFrameStart());

  // Only a drag of the ruler changes its work area and view; when the window
  // moves the marker, the manager's may be newer (a preset load, a rate).
  if (fromRuler) {
    m_Tracks.SetWorkFrameStart(ruler->GetWorkspaceStart());
    m_Tracks.SetWorkFrameEnd(ruler->GetWorkspaceEnd());
  }
  if (fromRuler && (m_Tracks.GetVisibleFrameStart() != ruler->GetVisibleStart() ||
                    m_Tracks.GetVisibleFrameEnd() != ruler->GetVisibleEnd())) {
    TakeRulerView();
    m_Tracks.RecalcSegmentSizes(nullptr);
  }
  if (message > 0) m_MultiTrack->SetupInterface();
  m_Tracks.RecalcSegmentSizes(nullptr);
  // The window's own moves draw the preview when they are done (a scene
  // being set up has none to draw yet).
  if (fromRuler) RefreshViewer();
}

void TorvaAnimWindow::ScrollHorizontally(long kind, long message) {
  int start = m_Tracks.GetVisibleFrameStart(), end = m_Tracks.GetVisibleFrameEnd();
  const int length = end - start;
  const int farthest = static_cast<int>(m_Tracks.GetFarthestFrame() + 2 * m_Tracks.GetFrameRate() + 0.5);
  int move = 0;
  switch (kind) {
    case qrScrollbar::eScrollLineToMax:
      if (end == farthest) return;
      move = 1;
      break;
    case qrScrollbar::eScrollLineToMin:
      if (start <= 0) return;
      move = -1;
      break;
    case qrScrollbar::eScrollPageToMax:
      // A view already past the farthest frame does not page back.
      move = end + length > farthest ? std::max(farthest - end, 0) : length;
      break;
    case qrScrollbar::eScrollPageToMin: move = start - length < 0 ? -start : -length; break;
    case qrScrollbar::eScrollOther: move = static_cast<int>(message) - start; break;
    default: return;
  }
  start += move;
  end += move;
  m_Tracks.SetVisibleFrameStart(start);
  m_Tracks.SetVisibleFrameEnd(end);
  qrTimeline* ruler = m_MultiTrack->GetTimeline();
  ruler->SetVisibleStart(start);
  ruler->SetVisibleEnd(end);
  ResizeSegments();
}

void TorvaAnimWindow::ScrollVertically(long kind, long message) {
  int row = m_MultiTrack->GetVertPos();
  switch (kind) {
    case qrScrollbar::eScrollLineToMax: ++row; break;
    case qrScrollbar::eScrollLineToMin: --row; break;
    case qrScrollbar::eScrollPageToMax: row += m_MultiTrack->GetVertRange(); break;
    case qrScrollbar::eScrollPageToMin: row -= m_MultiTrack->GetVertRange(); break;
    case qrScrollbar::eScrollOther: row = static_cast<int>(message); break;
    default: return;
  }
  m_MultiTrack->SetVertPos(row);
}

void TorvaAnimWindow::Zoom(long id, bool shift) {
  RecordTimingStep();
  qrTimeline* ruler = m_MultiTrack->GetTimeline();
  if (id == TorvaMultiTrackControl::kZoomIn) {
    ruler->ZoomIn(-1);
  } else if (id == TorvaMultiTrackControl::kZoomOut) {
    ruler->ZoomOut(-1);
  } else {
    int first = -1, last = -1;
    if (!shift) m_Tracks.GetSegmentExtents(&first, &last);
    // Without a segment the extents are -1: the whole frame range.
    ruler->ZoomFit(first, last + 1);
  }
  TakeRulerView();
  if (id == TorvaMultiTrackControl::kZoomFit) {
    m_Tracks.SetCurrFrame(ruler->GetValue());
    SetFrame(ruler->GetValue(), false);
  }
  ResizeSegments();
}

void TorvaAnimWindow::Relayout(long message) {
  const int rows = m_MultiTrack->NumVisible(-1);
  const int trackArea = TorvaMultiTrackControl::TimelineHeight + TorvaMultiTrackControl::TimelineGap +
                        TorvaMultiTrackControl::kRowPitch * rows + TorvaMultiTrackControl::TrackScrollbarHeight +
                        TorvaMultiTrackControl::TrackBarHeight;
  const int panesTop = trackArea + kPanesGap;
  const bool advanced = m_AdvancedRadio->IsCheckOn();
  int paneHeight = kEasyPaneHeight;
  if (advanced) {
    qrRect rect(0, panesTop, 950, panesTop + kSegmentPaneHeight);
    m_SegmentPane->SetWindowRect(rect);
    paneHeight = m_MultiTrack->GetTwirl()->IsButtonOn() ? kSegmentPaneHeight : kFoldedPaneHeight;
  } else {
    qrRect rect(0, panesTop, 950, panesTop + kEasyPaneHeight);
    for (TorvaAnimPane* pane : {m_EasyConvertPane.get(), m_EasyPosePane.get(), m_EasyTransPane.get()})
      if (pane) pane->SetWindowRect(rect);
  }
  qrRect client;
  GetClientRect(client);
  const int width = message > 0 ? static_cast<int>(message) : static_cast<int>(client.Width());
  ResizeWindow(width, panesTop + paneHeight);
  if (message == -1) CheckWindowPosition();

  m_MultiTrack->EnableTwirly(advanced);
  TorvaApp* app = GetApp();
  if (app && app->GetScene()) {
    SetupUI();
    SetupInterface();
    m_MultiTrack->SetupInterface();
  }
  if (TorvaSceneManager* scenes = app ? app->GetSceneManager() : nullptr) {
    long x = 0, y = 0;
    GetWindowPos(&x, &y);
    GetClientRect(client);
    scenes->SetAnimWindowInfo(static_cast<int>(x), static_cast<int>(y), static_cast<int>(client.Width()),
                              static_cast<int>(client.Height()));
  }
  UpdatePanes(-1);
  UpdateTopWindow(true);
}

void TorvaAnimWindow::ShowEasyOrAdvanced(bool advanced) {
  advanced ? m_AdvancedRadio->SetCheckOn() : m_AdvancedRadio->SetCheckOff();
  advanced ? m_EasyRadio->SetCheckOff() : m_EasyRadio->SetCheckOn();
  qrPictureButton* twirl = m_MultiTrack->GetTwirl();
  if (advanced && !twirl->IsButtonOn()) twirl->SetButtonOn();
  UpdatePanes(-1);
  SendMessage(kRelayout, advanced ? -1 : 0, eEventPlatform);
}

void TorvaAnimWindow::TogglePaths() {
  qrPictureButton* paths = GetTransportButton(kShowPaths);
  if (!paths) return;
  paths->ToggleOnOffState();
  TorvaApp* app = GetApp();
  if (TorvaRenderer* renderer = app ? app->GetRenderer() : nullptr)
    renderer->SetPathDisplayType(paths->IsButtonOn() ? kPathsShown : kPathsHidden);
  RefreshViewer();
}

void TorvaAnimWindow::ToggleLoopButtons(long id) {
  qrPictureButton* pressed = GetTransportButton(id);
  qrPictureButton* other = GetTransportButton(id == kLoop ? kHoldAtEnd : kLoop);
  pressed->ToggleOnOffState();
  if (pressed->IsButtonOn()) other->SetButtonOff();
}

void TorvaAnimWindow::MotionBlurCommand(long message) {
  if (!m_MotionBlurMenu) return;
  RecordTimingStep();
  if (message == kCustomPasses) {
    int passes = m_Tracks.GetMotionBlurPasses();
    if (GetMotionBlurPasses(&passes)) {
      m_Tracks.SetMotionBlurPasses(passes);
      if (passes == 4 || passes == 6 || passes == 8 || passes == 12 || passes == 16)
        m_MotionBlurMenu->SelectItemByID(passes);
    }
  } else {
    m_Tracks.SetMotionBlurPasses(static_cast<int>(message));
  }
  m_Tracks.GetMotionBlurPasses() == 1 ? m_ShutterSlider->DisableControl() : m_ShutterSlider->EnableControl();
}

void TorvaAnimWindow::ShutterCommand(long message) {
  if (!m_ShutterSlider) return;
  RecordTimingStep();
  if (message != kDragBegins) m_Tracks.SetMotionBlurShutter(m_ShutterSlider->GetValue());
}

void TorvaAnimWindow::FrameRateCommand(long message) {
  if (!m_FrameRateMenu) return;
  RecordTimingStep();
  const double before = m_Tracks.GetFrameRate();
  double rate = before;
  if (message >= kFirstRate && message < kCustomRate) {
    rate = kRates[message - kFirstRate];
  } else if (message == kCustomRate) {
    double asked = before;
    if (GetFps(&asked)) rate = std::max(asked, 1.0);
  }
  bool frames = m_Tracks.GetDisplayAsFrames();
  if (message == kShowTimeCode || message == kShowFrames) frames = message == kShowFrames;
  // The scene's rate is held in single precision: the scale uses what it keeps.
  m_Tracks.SetFrameRate(rate);
  rate = m_Tracks.GetFrameRate();
  const double scale = before > 0 ? rate / before : 1.0;
  m_Tracks.ScaleAllSegments(scale);

  // The menu shows the display and the rate (its title the rate's).
  m_Tracks.SetDisplayAsFrames(frames);
  SetupStandaloneInterface();
  qrTimeline* ruler = m_MultiTrack->GetTimeline();
  ruler->SetDisplayAsFrames(frames);
  WriteTimeField(m_MultiTrack->GetCurrentFrameField(), m_Tracks.GetCurrFrame());
  const int start = m_Tracks.GetFrameStart(), end = m_Tracks.GetFrameEnd();
  WriteTimeField(m_StartField.get(), static_cast<int>(start * scale));
  WriteTimeField(m_DurationField.get(), static_cast<int>((end - start) * scale));

  SendMessage(kDurationID, 0, eEventPlatform);
  const int workStart = static_cast<int>(m_Tracks.GetWorkFrameStart() * scale);
  const int workEnd = static_cast<int>(m_Tracks.GetWorkFrameEnd() * scale);
  m_Tracks.SetWorkFrameStart(workStart);
  m_Tracks.SetWorkFrameEnd(workEnd);
  ruler->SetWorkspaceStart(workStart);
  ruler->SetWorkspaceEnd(workEnd);
  ruler->SetFPS(rate);
  m_Tracks.FillInPoseGaps();
  UpdateSegmentTimes();
  RefreshViewer();
}

void TorvaAnimWindow::SegmentTimeField(long id) {
  int row = -1, index = -1;
  TorvaTrackControl* lane = m_Tracks.GetFirstTrackWithPrimarySelectedSegment(&row, &index);
  if (!lane) return;
  RecordTrackStep();
  qrEditField* field = id == kSegStartID ? m_SegStartField.get() : m_SegEndField.get();
  const int frame = ReadTimeField(field);
  if (id == kSegStartID)
    m_Tracks.ChangeSegmentStart(lane, index, frame);
  else
    m_Tracks.ChangeSegmentEnd(lane, index, frame + 1);
  m_Tracks.RecalcAllSegments(lane);
  m_Tracks.RedrawTracks(lane);
  TorvaTrackSegmentControl* bar = lane->GetSegmentControl(index);
  if (AnimTrackSegment* segment = bar ? bar->GetSegment() : nullptr)
    WriteTimeField(field, id == kSegStartID ? segment->getFrameStart() : segment->getFrameEnd());
  SetFrame(m_MultiTrack->GetTimeline()->GetValue(), false);
}

void TorvaAnimWindow::CurrentFrameField() {
  qrEditField* field = m_MultiTrack->GetCurrentFrameField();
  const int frame = ReadTimeField(field);
  const double rate = m_Tracks.GetFrameRate();
  if (rate > 0) ImageMedia::m_CurrentTime = frame / rate;
  qrTimeline* ruler = m_MultiTrack->GetTimeline();
  SetTimeMarker(frame);
  m_TimeMarker = ruler->GetValue();
  m_Tracks.SetFrame(m_TimeMarker);
  TakeRulerView();
  ResizeSegments();
  RefreshViewer();
  WriteTimeField(field, m_TimeMarker);
  WriteTimeField(m_StartField.get(), m_Tracks.GetFrameStart());
  WriteTimeField(m_DurationField.get(), m_Tracks.GetFrameEnd() - m_Tracks.GetFrameStart());
}

void TorvaAnimWindow::FrameRangeFields() {
  RecordTimingStep();
  const int visibleStart = m_Tracks.GetVisibleFrameStart(), visibleEnd = m_Tracks.GetVisibleFrameEnd();
  // The range starts at frame 0 or later and lasts at least the shortest
  // duration (a "-" typed in frames display is no way to an end before the
  // start), and its end stays a frame number however many digits were typed.
  const int start = std::clamp(ReadTimeField(m_StartField.get()), 0, kLastRangeFrame - kShortestDuration);
  const int end = start + std::clamp(ReadTimeField(m_DurationField.get()), kShortestDuration, kLastRangeFrame - start);
  m_Tracks.SetFrameStart(start);
  m_Tracks.SetFrameEnd(end);
  qrTimeline* ruler = m_MultiTrack->GetTimeline();
  ruler->SetFrameStart(start);
  ruler->SetFrameEnd(end);
  // Both fields show the range taken, in frames display too: never a text
  // that was read as another number.
  WriteTimeField(m_StartField.get(), start);
  WriteTimeField(m_DurationField.get(), end - start);
  m_Tracks.SetVisibleFrameStart(visibleStart);
  m_Tracks.SetVisibleFrameEnd(visibleEnd);
  ruler->SetVisibleStart(visibleStart);
  ruler->SetVisibleEnd(visibleEnd);
  ResizeSegments();
}
