// What the viewer's toolbar and window reach through the current
// application: its Set-Up window and the renderer of the scene preview
// (each null when there is none).
#pragma once

#include "app/TorvaApp.h"

class TorvaOptionsWindow;
class TorvaRenderer;

inline TorvaOptionsWindow* ViewerSetupWindow() {
  TorvaApp* app = GetApp();
  return app ? app->optionsWindow : nullptr;
}

inline TorvaRenderer* ViewerSceneRenderer() {
  TorvaApp* app = GetApp();
  return app ? app->GetRenderer() : nullptr;
}
