// What the managers ask of the Set-Up window's camera tab.
#include "core/Color.h"
#include "ui/setup/TorvaCameraTab.h"
#include "ui/setup/TorvaSetupWindow.h"

// Passes managers' requests to the camera tab held in cameraTab; each setter goes through the
// checked cast here, so a request made while the place is empty or holds another kind of tab is
// dropped.
TorvaCameraTab* TorvaSetupWindow::CameraControls() const { return dynamic_cast<TorvaCameraTab*>(cameraTab.get()); }

void TorvaSetupWindow::CameraReset() {
  if (TorvaCameraTab* tab = CameraControls()) tab->CameraReset();
}

void TorvaSetupWindow::SetLensMenu(const char* description) {
  if (TorvaCameraTab* tab = CameraControls()) tab->SetLensMenu(description);
}

void TorvaSetupWindow::SetBackgroundColor(double r, double g, double b) {
  Color colour(static_cast<float>(r), static_cast<float>(g), static_cast<float>(b));
  if (TorvaCameraTab* tab = CameraControls()) tab->SetBackgroundColor(colour);
}
