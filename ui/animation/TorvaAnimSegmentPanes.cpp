// Which pane the animation window shows for the selected segment, and the
// pose pane loaded from a pose.
#include "ui/animation/TorvaAnimWindow.h"

#include <string>

void TorvaAnimWindow::UpdatePanes(int which) { log.push_back("UpdatePanes " + std::to_string(which)); }

void TorvaAnimWindow::UpdatePosePane(AnimPose*) { log.push_back("UpdatePosePane"); }
