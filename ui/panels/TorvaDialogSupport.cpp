/*
 * Gathers the steps the panels' dialogs share around showing, painting and running a window.
 */
#include "ui/panels/TorvaDialogSupport.h"

#include "app/TorvaApp.h"
#include "app/scenemanager/TorvaSceneManager.h"
#include "ui/toolkit/qrEvent.h"
#include "ui/toolkit/qrPaintDevice.h"
#include "ui/toolkit/qrServiceHooks.h"
#include "ui/toolkit/qrWindow.h"

bool TorvaWindowsMayShow() {
  const TorvaApp* app = GetApp();
  if (!app) return true;
  // Either quiet flag alone forbids windows. A null scene manager does not count as quiet, and
  // without an application windows may show.
  return !app->IsQuiet() && !(app->GetSceneManager() && app->GetSceneManager()->IsQuiet());
}

bool TorvaPaintDialogBackground(qrWindow& window) {
  qrPaintDevice device(&window);
  window.DrawTopParentBGToChild(&device);
  return false;
}

long TorvaRunModal(qrWindow& window) {
  GlobalGetReadyForModalDialog();
  return qrEvent::DoEventLoopModal(window.GetPlatformWindow());
}
