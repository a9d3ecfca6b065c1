// The editing run on a desktop screen (SDL2): the first-action dialog, then
// the effect plug-in's Set-Up window until OK or Cancel, as the plug-in runs
// them. Run it from the build tree; HALVOREN_SCREEN=headless runs it without
// a display (the windows then wait for input that never comes).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/TorvaAppAE.h"
#include "app/TorvaUserAlerts.h"
#include "app/scenemanager/TorvaSceneManager.h"
#include "core/ProgramEntry.h"
#include "platform/resources/DeliverableResources.h"
#include "platform/toolbox/ScreenChoice.h"
#include "ui/panels/PanelsStartUp.h"
#include "ui/setup/SetupStartUp.h"

static int programMain() {
  const char* choice = std::getenv("HALVOREN_SCREEN");
  if (!(choice && std::string(choice) == "headless")) {
    std::string error;
    if (!platform::UseDesktopScreen(1024, 700, &error)) {
      std::fprintf(stderr, "setup_demo: no desktop screen: %s\n", error.c_str());
      return 1;
    }
  }
  SetDeliverableResourceFolder(HALVOREN_RESOURCES);
  TorvaAppAE app;
  if (!app.Init(true)) {
    std::fprintf(stderr, "setup_demo: the scene API could not start\n");
    return 1;
  }
  TorvaInstallInteractiveAlerts();
  PanelsStartUp();
  SetupStartUp();
  if (app.StartupDialog(nullptr) != 0) {
    std::printf("setup_demo: no scene was made\n");
    return 0;
  }
  const int result = app.DoMainWindow();
  std::printf("setup_demo: the editing run ended with %d\n", result);
  return result == 0 ? 0 : 1;
}

int main() {
  return runProgram("setup_demo", [&] { return programMain(); });
}
