#include "ui/setup/SetupStartUp.h"

#include "app/TorvaSetupServices.h"
#include "ui/panels/TorvaAboutDialog.h"
#include "ui/setup/TorvaSetupWindow.h"
#include "ui/setup/TorvaStartupDialog.h"

namespace {

class SetupServices : public TorvaSetupServices {
 public:
  TorvaStartupDialogWindow* NewStartupDialog(int width, int height, const char* title,
                                             eDeliverable deliverable) override {
    qrRect frame(0, 0, width, height);
    return new TorvaStartupDialog(frame, title, deliverable);
  }
  TorvaOptionsWindow* NewOptionsWindow(const TorvaOptionsWindow::Frame& frame, const char* title) override {
    return new TorvaSetupWindow(frame, title);
  }
  void RunAboutDialog() override { TorvaAboutDialog::Run(); }
};

}  // namespace

void SetupStartUp() {
  static SetupServices services;
  SetTorvaSetupServices(&services);
}
