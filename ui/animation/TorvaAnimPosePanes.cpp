// The animation window's conversion panes, easy pose pane and pose panes,
// with their controls.
#include "ui/animation/TorvaAnimWindow.h"

void TorvaAnimWindow::CreateEasyConvertAndPosePanes() {}

void TorvaAnimWindow::CreatePosePanes() {}
