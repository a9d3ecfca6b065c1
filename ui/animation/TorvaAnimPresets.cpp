// The preset menus, the Track Commands menu and the grouping menus' group and
// structure lists.
#include "ui/animation/TorvaAnimWindow.h"

void TorvaAnimWindow::ReloadPresetsLists() { log.push_back("ReloadPresetsLists"); }

void TorvaAnimWindow::SetupTrackMenu() { log.push_back("SetupTrackMenu"); }

void TorvaAnimWindow::OnAnimPresetsMenu(qrEvent&, const char*, int) {}

void TorvaAnimWindow::OnPosePresetsMenu(qrEvent&) {}

void TorvaAnimWindow::OnPoseActionPresetsMenu(qrEvent&) {}

void TorvaAnimWindow::OnTransPresetsMenu(qrEvent&) {}

void TorvaAnimWindow::OnPathActionPresetsMenu(qrEvent&) {}

void TorvaAnimWindow::ReloadGroupList(qrMenu*, long) {}

void TorvaAnimWindow::ReloadStructureList() {}
