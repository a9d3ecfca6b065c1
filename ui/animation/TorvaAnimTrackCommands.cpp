// The top-level commands that edit tracks: the Track Commands menu, adding
// poses and transitions, the starting position, the arch direction, track
// conversion and the TRY buttons.
#include "ui/animation/TorvaAnimWindow.h"

#include "animation/AnimTrack.h"
#include "animation/AnimTrackSegment.h"
#include "app/tracks/TorvaTrackManager.h"
#include "ui/animation/TorvaMultiTrackControl.h"
#include "ui/animation/TorvaTrackControl.h"
#include "ui/toolkit/qrEvent.h"

void TorvaAnimWindow::OnTrackCommandsMenu(qrEvent&) {}

void TorvaAnimWindow::AddObjectPose(long message) { AddPose(message == 5); }

void TorvaAnimWindow::AddTransitionAtFrame() { AddTransition(); }

void TorvaAnimWindow::SetAsStartingPosition() {}

void TorvaAnimWindow::ReverseArchDirection() {}

void TorvaAnimWindow::ConvertTrack() {}

void TorvaAnimWindow::TryPreset(qrEvent&) {}

void TorvaAnimWindow::AddPose(bool emptyOnly) {
  const int first = m_TimeMarker;
  int end = static_cast<int>(first + m_Tracks.GetFrameRate() + 0.5);
  if (end > m_Tracks.GetFrameEnd()) end = m_Tracks.GetFrameEnd();
  for (int row = 0; row < m_MultiTrack->GetNumTracks(); ++row) {
    TorvaTrackControl* lane = m_MultiTrack->GetTrack(row);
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
  for (int row = 0; row < m_MultiTrack->GetNumTracks(); ++row) {
    TorvaTrackControl* lane = m_MultiTrack->GetTrack(row);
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
