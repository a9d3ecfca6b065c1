// TorvaStartupDialog: the first-action dialog. Its buttons offer a new
// scene, Illustrator artwork, 3D text, a 3D primitive and Cancel (the
// standalone application's also opens a scene); DoAnswer carries the
// choice out. A choice queued beforehand is taken without showing the
// dialog, and without one a quiet application is answered Cancel, so that
// nothing is asked in non-interactive use.
#pragma once

#include <memory>
#include <vector>

#include "app/AppStrings.h"
#include "app/TorvaSetupServices.h"
#include "ui/toolkit/qrWindow.h"

class qrButton;

class TorvaStartupDialog : public qrWindow, public TorvaStartupDialogWindow {
 public:
  enum eChoice : int {
    kNewScene = 1,
    kOpenScene = 2,
    kIllustrator = 3,
    kLayerCycling = 4,
    kImportModel = 5,
    kText = 6,
    kPrimitive = 7,
    kCancel = 8,
  };

  TorvaStartupDialog(qrRect& frame, const char* title, eDeliverable deliverable);
  ~TorvaStartupDialog() override;

  // The next dialog takes this choice without being shown.
  static void QueueChoice(int choice);

  bool OnPaint(qrEvent& event) override;
  bool OnCommand(qrEvent& event) override;
  // Command and a letter: the choice whose initial it is (f, i, l, n, o, p,
  // t); Command-period cancels.
  bool OnKeyDown(qrEvent& event) override;

  void RunModal() override;
  int DoAnswer() override;
  int Choice() const { return choice; }
  // The buttons, top to bottom, with the choice each makes.
  struct Button {
    qrButton* button;
    int choice;
  };
  std::vector<Button> Buttons() const;

 private:
  std::vector<std::unique_ptr<qrButton>> buttons;
  std::vector<int> choices;
  int choice = kCancel;
};
