// The Set-Up window's calls that the object styles tab answers.
#include <string>

#include "ui/setup/TorvaObjectStylesTabR.h"
#include "ui/setup/TorvaSetupWindow.h"

// Passes the Set-Up window's object style calls on to the tab in the kObjectStylesTab slot of
// rightTabs. The cast is not checked at run time, so that slot must hold a TorvaObjectStylesTabR
// or be empty. With an empty slot the calls change nothing and the names-and-notes query answers
// false, though SetupObjStyleControls still writes its log line.
TorvaObjectStylesTabR* TorvaSetupWindow::ObjectStylesTab() const {
  return static_cast<TorvaObjectStylesTabR*>(rightTabs[kObjectStylesTab].get());
}

void TorvaSetupWindow::SetupObjStyleControls(bool rebuild) {
  log("object style controls " + std::to_string(rebuild ? 1 : 0));
  if (TorvaObjectStylesTabR* tab = ObjectStylesTab()) tab->SetupObjStyleControls(rebuild);
}

void TorvaSetupWindow::UpdateObjStyleSelection() {
  if (TorvaObjectStylesTabR* tab = ObjectStylesTab()) tab->UpdateObjStyleSelection();
}

void TorvaSetupWindow::ShowUpdateButton(TorvaObjectStyle* swatch) {
  if (TorvaObjectStylesTabR* tab = ObjectStylesTab()) tab->ShowUpdateButton(swatch);
}

bool TorvaSetupWindow::GetShowObjectStyleNamesAndNotes() const {
  TorvaObjectStylesTabR* tab = ObjectStylesTab();
  return tab && tab->LargeCells();
}

void TorvaSetupWindow::ToggleObjectStyleNamesAndNotes() {
  if (TorvaObjectStylesTabR* tab = ObjectStylesTab()) tab->ToggleNamesAndNotes();
}
