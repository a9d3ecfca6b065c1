// The animation window's playback and frame control.
#include "ui/animation/TorvaAnimWindow.h"

#include <string>

#include "animation/AnimTrackSegment.h"
#include "app/tracks/TorvaTrackManager.h"
#include "ui/animation/TorvaMultiTrackControl.h"
#include "ui/animation/TorvaTrackControl.h"
#include "ui/animation/TorvaTrackSegmentControl.h"
#include "ui/animation/qrTimeline.h"

void TorvaAnimWindow::CreateTransportButtons() {}

void TorvaAnimWindow::StopPlaying() {
  m_Playing = false;
  log.push_back("StopPlaying");
}

void TorvaAnimWindow::SetFrame(int frame, bool) {
  log.push_back("SetFrame " + std::to_string(frame));
  if (frame >= 0) SetTimeMarker(frame);
  m_Tracks.SetFrame(m_TimeMarker);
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
  if (segment) SetFrame(segment->getFrameStart(), true);
}
