/*
 * Ties the Set-Up window to the application and the renderer, which reach it through a service
 * object and function pointers. SetupStartUp installs both. The hook functions look the window up
 * again on each call, so they can be installed before it exists and answer null, false or 0 until
 * then.
 */
#include "ui/setup/SetupStartUp.h"

#include "app/TorvaApp.h"
#include "app/TorvaSetupServices.h"
#include "app/scenemanager/TorvaSceneManager.h"
#include "render/opengl/GLRenderHooks.h"
#include "ui/panels/TorvaAboutDialog.h"
#include "ui/setup/TorvaSceneViewer.h"
#include "ui/setup/TorvaSetupWindow.h"
#include "ui/setup/manipulators/ProfileManip.h"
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

// The profile view draws the Set-Up window's profile manipulator.
static ProfileManipView* setupProfileManipulator() {
  TorvaApp* app = GetApp();
  // The cast gives null for a missing window or one of another class, and the steps after it pass
  // that null on.
  auto* window = app ? dynamic_cast<TorvaSetupWindow*>(app->optionsWindow) : nullptr;
  TorvaSceneViewer* viewer = window ? window->SceneViewer() : nullptr;
  return viewer ? viewer->GetProfileManipulator() : nullptr;
}

// The preview's offline-camera marker: the scene manager's flag and the
// Set-Up window's label texture.
static bool setupCameraOffline() {
  TorvaApp* app = GetApp();
  return app && app->GetSceneManager() && app->GetSceneManager()->GetCameraOffline();
}
static unsigned int setupOfflineTexture(int* width, int* height) {
  TorvaApp* app = GetApp();
  auto* window = app ? dynamic_cast<TorvaSetupWindow*>(app->optionsWindow) : nullptr;
  // Width and height stay unwritten here, so a caller must check for 0 before using them.
  if (!window) return 0;
  const unsigned int name = window->GetOfflineTex();
  *width = window->GetOfflineTexWidth();
  *height = window->GetOfflineTexHeight();
  return name;
}

void SetupStartUp() {
  // Static because its address is handed over and must stay valid after this function returns.
  static SetupServices services;
  SetTorvaSetupServices(&services);
  // Starts from the hooks already set, so that writing the table back changes only these three.
  GLRenderHooks hooks = GetGLRenderHooks();
  hooks.profileManipulator = &setupProfileManipulator;
  hooks.cameraOffline = &setupCameraOffline;
  hooks.offlineTexture = &setupOfflineTexture;
  SetGLRenderHooks(hooks);
}
