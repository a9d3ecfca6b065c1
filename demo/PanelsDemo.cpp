// The panels' small windows on a desktop screen (SDL2), one after another
// as a user meets them: the about box (a click closes it), two value
// prompts, the preferences dialog, the texture options of a movie map and
// a render window of a picture with coverage, first offered for saving,
// then shown until its close box is clicked. Run it from the build tree;
// HALVOREN_SCREEN=headless runs it without a display (the windows then wait
// for input that never comes).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/TorvaAppAE.h"
#include "app/TorvaUserAlerts.h"
#include "app/scenemanager/TorvaSceneManager.h"
#include "core/ProgramEntry.h"
#include "materials/ImageMap.h"
#include "scene/SceneX.h"
#include "platform/resources/DeliverableResources.h"
#include "platform/toolbox/ScreenChoice.h"
#include "ui/panels/PanelsStartUp.h"
#include "ui/panels/TorvaAboutDialog.h"
#include "ui/panels/TorvaPrefsDialog.h"
#include "ui/panels/TorvaRenderWindow.h"
#include "ui/panels/TorvaTextureOptionsDialog.h"
#include "ui/panels/TorvaValueDialog.h"
#include "ui/toolkit/qrEvent.h"
#include "ui/toolkit/qrPicture.h"

namespace {

// Ends the demo's event loop when the user closes it.
class DemoRenderWindow : public TorvaRenderWindow {
 public:
  using TorvaRenderWindow::TorvaRenderWindow;
  bool OnDestroy(qrEvent& event) override {
    qrEvent::PostQuitMessage();
    return TorvaRenderWindow::OnDestroy(event);
  }
};

// A 640 x 400 picture: colour bands whose coverage fades from left to right.
qrPicture* demoPicture() {
  auto* p = new qrPicture(640, 400, 0);
  p->LockQrPixels();
  for (long y = 0; y < 400; ++y) {
    unsigned char* px = p->GetPtrToDIBBits(0, y);
    for (long x = 0; x < 640; ++x, px += 4) {
      px[0] = static_cast<unsigned char>(x * 255 / 639);
      px[1] = static_cast<unsigned char>(y < 133 ? 230 : 40);
      px[2] = static_cast<unsigned char>(y >= 133 && y < 266 ? 200 : 60);
      px[3] = static_cast<unsigned char>(y >= 266 ? 220 : 50);
    }
  }
  p->UnlockQrPixels();
  return p;
}

}  // namespace

static int programMain() {
  const char* choice = std::getenv("HALVOREN_SCREEN");
  if (!(choice && std::string(choice) == "headless")) {
    std::string error;
    if (!platform::UseDesktopScreen(1024, 700, &error)) {
      std::fprintf(stderr, "panels_demo: no desktop screen: %s\n", error.c_str());
      return 1;
    }
  }
  SetDeliverableResourceFolder(HALVOREN_RESOURCES);
  TorvaAppAE app;
  if (!app.Init(true)) {
    std::fprintf(stderr, "panels_demo: the scene API could not start\n");
    return 1;
  }
  TorvaInstallInteractiveAlerts();
  PanelsStartUp();
  app.GetSceneManager()->NewScene(nullptr, false, false, false);

  TorvaAboutDialog::SetBuildID("demo");
  TorvaAboutDialog::Run();
  int passes = 8;
  const bool passesOK = GetIntValue("Motion Blur", "Number of passes:", 60, passes, &passes);
  std::printf("panels_demo: passes %d (%s)\n", passes, passesOK ? "OK" : "Cancel");
  char name[64] = "";
  const bool nameOK = GetTextValue("Save View", "Name of the view:", 150, "View 1", name, sizeof name);
  std::printf("panels_demo: view name \"%s\" (%s)\n", name, nameOK ? "OK" : "Cancel");
  TorvaPrefsDialog::Run();
  std::printf("panels_demo: shadow quality %d, %d undos\n", app.prefs.GetShadowQuality(), app.prefs.GetNumUndos());
  if (SceneX* scene = app.GetScene()) {
    auto* map = new ImageMap(scene, "demoMovieMap");
    const bool mapOK = GetTextureOptions(map);
    std::printf("panels_demo: movie map starts at %g s, loop %d (%s)\n", map->startTime, map->loop ? 1 : 0,
                mapOK ? "OK" : "Cancel");
  }
  qrRect rect(40, 60, 40 + 500, 60 + 340);
  auto* window = new DemoRenderWindow(rect, "render.tga", demoPicture(), true, Color(0.3f, 0.3f, 0.35f));
  window->AdjustPosSize();
  window->ShowWindow();
  qrFileSpec::eFileTypes kinds[] = {qrFileSpec::ePICT, qrFileSpec::eTarga, qrFileSpec::eJPEG};
  const int saved = window->SaveRendering(3, kinds);
  std::printf("panels_demo: the rendering was %s\n", saved == TorvaRenderWindow::kSaved           ? "saved"
                                                     : saved == TorvaRenderWindow::kSaveCancelled ? "not saved"
                                                                                                  : "not written");
  // The close box deletes the window and ends the loop.
  qrEvent::DoEventLoop();
  return 0;
}

int main() {
  return runProgram("panels_demo", [&] { return programMain(); });
}
