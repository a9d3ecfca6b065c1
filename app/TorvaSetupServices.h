// TorvaSetupServices: what the application object asks of the Set-Up
// window's library, which links after the application: the Set-Up window
// of an editing run and the first-action dialog. The library installs its
// services at start-up; without them there is no window to make.
#pragma once

#include "app/AppStrings.h"
#include "app/TorvaOptionsWindow.h"

// The first-action dialog: runs modally until a choice is made, then
// carries the choice out (0 on success, -1 for Cancel or a failed action).
class TorvaStartupDialogWindow {
 public:
  virtual ~TorvaStartupDialogWindow() = default;
  virtual void RunModal() = 0;
  virtual int DoAnswer() = 0;
};

class TorvaSetupServices {
 public:
  virtual ~TorvaSetupServices() = default;
  // The dialog on a frame of width by height points at (0, 0); the
  // standalone application's also offers to open a scene.
  virtual TorvaStartupDialogWindow* NewStartupDialog(int width, int height, const char* title,
                                                     eDeliverable deliverable) = 0;
  // The Set-Up window on a frame.
  virtual TorvaOptionsWindow* NewOptionsWindow(const TorvaOptionsWindow::Frame& frame, const char* title) = 0;
  // The about box, run modally.
  virtual void RunAboutDialog() {}
};

void SetTorvaSetupServices(TorvaSetupServices* services);
TorvaSetupServices* GetTorvaSetupServices();
