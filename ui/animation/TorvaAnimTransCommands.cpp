// The transition pane's commands and the collecting of its controls into a
// transition.
#include "ui/animation/TorvaAnimWindow.h"

bool TorvaAnimWindow::OnCommandTransEvents(qrEvent&) { return false; }

void TorvaAnimWindow::UpdateTransitionPane(AnimTransition*) { log.push_back("UpdateTransitionPane"); }

void TorvaAnimWindow::ShowTransitionPane(AnimTransition*) { log.push_back("ShowTransitionPane"); }

void TorvaAnimWindow::SetUpTransitionSliders(bool) {}
