// The animation window's top-level commands: the top bar, the track area's
// ruler, zoom, scroll and twirl controls, the frame and segment time fields,
// and the commands other code sends the window.
#include "ui/animation/TorvaAnimWindow.h"

#include <string>

#include "ui/animation/TorvaMultiTrackControl.h"
#include "ui/animation/qrTimeline.h"
#include "ui/toolkit/qrEvent.h"

bool TorvaAnimWindow::OnCommandTopEvents(qrEvent& event) {
  switch (event.m_SenderID) {
    case kAddPose:
      log.push_back("AddPose " + std::to_string(event.m_Message));
      AddObjectPose(event.m_Message);
      return true;
    case kAddTransition:
      log.push_back("AddTransition " + std::to_string(event.m_Message));
      AddTransitionAtFrame();
      return true;
    case kPlay:
    case kPlayWorkspace: PlayCommand(event.m_SenderID); return false;
    case kGoToStart:
    case kStepBack:
    case kStepForward:
    case kGoToEnd: StepTo(event.m_SenderID); return false;
    default: return false;
  }
}

void TorvaAnimWindow::StepTo(long button) {
  qrTimeline* ruler = m_MultiTrack->GetTimeline();
  const int value = ruler->GetValue();
  switch (button) {
    case kGoToStart: SetFrame(ruler->GetFrameStart(), false); break;
    case kStepBack: SetFrame(value > 0 ? value - 1 : 0, false); break;
    case kStepForward: SetFrame(value + 1, false); break;
    case kGoToEnd: SetFrame(ruler->GetFrameEnd(), false); break;
    default: break;
  }
}
