// The Pose Grouping and Transition Grouping menus.
#include "ui/animation/TorvaAnimWindow.h"

void TorvaAnimWindow::OnGroupingMenu(qrEvent&) {}
