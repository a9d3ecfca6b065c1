// The animation window's pose panes and their controls.
#include "ui/animation/TorvaAnimWindow.h"

void TorvaAnimWindow::CreatePosePanes() {}
