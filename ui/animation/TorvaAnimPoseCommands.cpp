// The pose pane's commands and the collecting of its controls into a pose.
#include "ui/animation/TorvaAnimWindow.h"

bool TorvaAnimWindow::OnCommandPoseEvents(qrEvent&) { return false; }
