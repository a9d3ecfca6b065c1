// The animation window's easy and conversion panes and their controls.
#include "ui/animation/TorvaAnimWindow.h"

void TorvaAnimWindow::CreateEasyConvertAndPosePanes() {}

void TorvaAnimWindow::CreateEasyTransPane() {}
