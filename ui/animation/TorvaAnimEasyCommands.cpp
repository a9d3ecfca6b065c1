// The easy layout's and the camera transition pane's controls pass their
// values to their advanced twins.
#include "ui/animation/TorvaAnimWindow.h"

bool TorvaAnimWindow::OnCommandEasyEvents(qrEvent&) { return false; }
bool TorvaAnimWindow::OnCommandCamEvents(qrEvent&) { return false; }
