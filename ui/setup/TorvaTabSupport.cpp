#include "ui/setup/TorvaTabSupport.h"

#include <cstring>

#include "app/TorvaApp.h"
#include "app/TorvaOptionsWindow.h"
#include "app/styles/TorvaLightManager.h"
#include "app/styles/TorvaLightingStyleManager.h"
#include "ui/toolkit/qrAppString.h"
#include "ui/toolkit/qrMenu.h"

const char* TorvaTabText(long number, const char* fallback) {
  const char* s = GetAppStringPtr(number);
  return s ? s : fallback;
}

TorvaOptionsWindow* TorvaTabWindow() {
  TorvaApp* app = GetApp();
  return app ? app->optionsWindow : nullptr;
}

void TorvaTabRefreshViewer() {
  if (TorvaOptionsWindow* window = TorvaTabWindow()) window->RefreshViewer();
}

void TorvaClearLightBins() {
  TorvaApp* app = GetApp();
  if (!app) return;
  TorvaOptionsWindow* window = app->optionsWindow;
  if (app->lightManager) app->lightManager->DeleteLightBin(false, true);
  if (window) window->SetupLightStyleControls(true);
  if (TorvaLightingStyleManager* styles = app->lightingStyleManager.get()) {
    styles->DeleteStyleBin(false, true);
    if (styles->bin) styles->bin->ClearList();
  }
  if (window) window->SetupLightingStyleControls(true);
}

bool TorvaFindMenuItem(qrMenu* menu, const char* name, qrMenu** holder, long* index) {
  char item[qrMenu::kItemTextSize];
  for (long i = 0; i < menu->ItemCount(); ++i) {
    if (qrMenu* sub = menu->SubMenuAt(i)) {
      if (TorvaFindMenuItem(sub, name, holder, index)) return true;
    } else if (menu->GetItemTextByIndex(i, item) && std::strcmp(item, name) == 0) {
      *holder = menu;
      *index = i;
      return true;
    }
  }
  return false;
}
