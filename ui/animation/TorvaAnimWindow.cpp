#include "ui/animation/TorvaAnimWindow.h"

#include <string>

#include "animation/AnimPose.h"
#include "animation/AnimTrack.h"
#include "animation/AnimTrackSegment.h"
#include "app/TorvaAppAE.h"
#include "app/tracks/TorvaTrackManager.h"
#include "core/CString.h"
#include "scene/Camera.h"
#include "ui/controls/TorvaMakeControl.h"
#include "ui/animation/TorvaAnimPane.h"
#include "ui/animation/TorvaAnimWindowLink.h"
#include "ui/animation/TorvaMultiTrackControl.h"
#include "ui/animation/TorvaTrackControl.h"
#include "ui/animation/TorvaTrackSegmentControl.h"
#include "ui/animation/qrTimeline.h"
#include "ui/toolkit/qrEvent.h"

namespace {

constexpr long kTrackAreaID = 10100;
// The bottom of the track area: the panes start there.
constexpr int kPanesTop = 177;

}  // namespace

TorvaAnimWindow::TorvaAnimWindow(qrRect& frame, const char* title, TorvaTrackManager& tracks)
    : qrTabbedWindow(frame, nullptr, const_cast<char*>(title), true, false, true), m_Tracks(tracks) {
  DoWindowCreate();
  qrRect area(0, 0, frame.Width(), frame.Height());
  m_TrackArea = new TorvaMultiTrackControl("Tracks", area, this, 0);
  m_Link = std::make_unique<TorvaAnimWindowLink>(*this);
  m_Tracks.SetTrackArea(m_Link.get());

  CreateTransportButtons();
  CreateSegmentPane();
  CreateEasyConvertAndPosePanes();
  CreateSegmentResetButtons();
  CreatePosePanes();
  CreateEasyTransPane();
  CreateTransPane();
  CreateResetTransitionButton();
  CreateTransPaneContents();
  m_SegmentPane->ShowWindow();
}

void TorvaAnimWindow::CreateSegmentPane() {
  qrRect rect(0, kPanesTop, 950, 225);
  m_SegmentPane.reset(TorvaMakeControl<TorvaAnimPane>("segment pane", rect, this));
}

void TorvaAnimWindow::CreateSegmentResetButtons() {}

void TorvaAnimWindow::CreateResetTransitionButton() {}

TorvaAnimWindow::~TorvaAnimWindow() {
  m_Tracks.ForgetTrackArea(m_Link.get());
  qrEvent::ForgetWindow(this);
  delete m_TrackArea;
}

bool TorvaAnimWindow::OnCommand(qrEvent& event) {
  switch (event.m_SenderID) {
    case kAddPose:
      log.push_back("AddPose " + std::to_string(event.m_Message));
      AddPose(event.m_Message == 5);
      return true;
    case kAddTransition:
      log.push_back("AddTransition " + std::to_string(event.m_Message));
      AddTransition();
      return true;
    case kLoadTrackPreset:
      log.push_back("LoadTrackPreset " + std::to_string(event.m_Message));
      LoadTrackPreset(event.m_Message);
      return true;
    case kNamesToTracks: log.push_back("NamesToTracks"); return true;
    default: return true;
  }
}

void TorvaAnimWindow::UpdatePanes(int which) { log.push_back("UpdatePanes " + std::to_string(which)); }

void TorvaAnimWindow::UpdatePosePane(AnimPose*) { log.push_back("UpdatePosePane"); }

void TorvaAnimWindow::SetupTrackMenu() { log.push_back("SetupTrackMenu"); }

void TorvaAnimWindow::SetupInterface() { log.push_back("SetupInterface"); }

void TorvaAnimWindow::AddPose(bool emptyOnly) {
  const int first = m_TimeMarker;
  int end = static_cast<int>(first + m_Tracks.GetFrameRate() + 0.5);
  if (end > m_Tracks.GetFrameEnd()) end = m_Tracks.GetFrameEnd();
  for (int row = 0; row < m_TrackArea->GetNumTracks(); ++row) {
    TorvaTrackControl* lane = m_TrackArea->GetTrack(row);
    AnimTrack* track = lane->GetTrack();
    if (!track || (emptyOnly ? track->getSegmentCount() > 0 : !lane->GetSelected())) continue;
    qrArrayClass<Object*> objects = track->getObjectList();
    qrArrayClass<Camera*> cameras = track->getCameraList();
    const int at = track->addSegment(objects, cameras, AnimTrack::kPose, first, end);
    if (at < 0) continue;
    lane->ValidateSegments();
    m_Tracks.RecalcSegment(track, at);
  }
}

void TorvaAnimWindow::AddTransition() {
  for (int row = 0; row < m_TrackArea->GetNumTracks(); ++row) {
    TorvaTrackControl* lane = m_TrackArea->GetTrack(row);
    AnimTrack* track = lane->GetTrack();
    if (!track || !lane->GetSelected()) continue;
    // Over the gap around the current frame.
    const int now = m_Tracks.GetCurrFrame();
    int at = -1;
    AnimTrackSegment* before = track->findClosestSegment(now - 1, true, &at);
    AnimTrackSegment* after = track->findClosestSegment(now, false, &at);
    const int first = before && before->getFrameEnd() < now ? before->getFrameEnd() + 1 : now;
    const int last = after && after->getFrameStart() >= now ? after->getFrameStart() - 1 : m_Tracks.GetFrameEnd() - 1;
    m_Tracks.AddTransition(lane, first, last, true);
    return;
  }
}

void TorvaAnimWindow::LoadTrackPreset(long index) {
  TorvaTrackControl* lane = m_Tracks.GetFirstSelectedTrack(nullptr);
  AnimTrack* track = lane ? lane->GetTrack() : nullptr;
  const char* folder = track && track->trackType == AnimTrack::kCameraTrack ? "Camera Animations" : "Object Animations";
  qrArrayClass<CString> names;
  m_Tracks.GetPresetsList(folder, names);
  if (index < 0 || index >= names.count) return;
  char name[256];
  names.data[index].dump(name, sizeof name);
  m_Tracks.AddPresetLoadUndo();
  m_Tracks.LoadAnimPreset(name, folder);
}

void TorvaAnimWindow::OnMenuSelect(long result) { TorvaAppAE::HandleMenuResult(result); }
