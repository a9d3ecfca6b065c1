// The animation window's easy transition pane and transition panes, with
// their controls.
#include "ui/animation/TorvaAnimWindow.h"

void TorvaAnimWindow::CreateEasyTransPane() {}

void TorvaAnimWindow::CreateTransPane() {}

void TorvaAnimWindow::CreateTransPaneContents() {}
