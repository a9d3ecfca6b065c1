// The 3D-text dialog on a desktop screen (SDL2): a new text block typed and
// styled in the dialog, then built into character objects on OK, as the
// object manager runs it. The box's clipboard is the desktop's. Run it from
// the build tree; HALVOREN_SCREEN=headless runs it without a display (the
// dialog then waits for input that never comes).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/TorvaAppAE.h"
#include "app/TorvaUserAlerts.h"
#include "app/scenemanager/TorvaSceneManager.h"
#include "core/ProgramEntry.h"
#include "platform/resources/DeliverableResources.h"
#include "platform/toolbox/ScreenChoice.h"
#include "scene/SceneX.h"
#include "scene/TextBlock.h"
#include "ui/panels/PanelsStartUp.h"

static int programMain() {
  const char* choice = std::getenv("HALVOREN_SCREEN");
  if (!(choice && std::string(choice) == "headless")) {
    std::string error;
    if (!platform::UseDesktopScreen(1024, 700, &error)) {
      std::fprintf(stderr, "text_demo: no desktop screen: %s\n", error.c_str());
      return 1;
    }
  }
  SetDeliverableResourceFolder(HALVOREN_RESOURCES);
  TorvaAppAE app;
  if (!app.Init(true)) {
    std::fprintf(stderr, "text_demo: the scene API could not start\n");
    return 1;
  }
  TorvaInstallInteractiveAlerts();
  PanelsStartUp();
  if (TorvaSceneManager* manager = app.GetSceneManager()) manager->NewScene(nullptr, true, true, false);
  SceneX* scene = app.GetScene();
  if (!scene) {
    std::fprintf(stderr, "text_demo: no scene could be made\n");
    return 1;
  }
  const int before = scene->objectCount();
  app.objectManager.CreateTextObject(nullptr, true);
  std::printf("text_demo: %d character objects made\n", scene->objectCount() - before);
  return 0;
}

int main() {
  return runProgram("text_demo", [&] { return programMain(); });
}
