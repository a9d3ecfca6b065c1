// The animation window's transition panes and their controls.
#include "ui/animation/TorvaAnimWindow.h"

void TorvaAnimWindow::CreateTransPane() {}

void TorvaAnimWindow::CreateTransPaneContents() {}
