#include "ui/setup/TorvaTabSupport.h"

#include <cstring>

#include "app/TorvaApp.h"
#include "app/TorvaOptionsWindow.h"
#include "ui/panels/TorvaDialogSupport.h"
#include "ui/panels/TorvaTabBase.h"
#include "app/styles/TorvaLightManager.h"
#include "app/styles/TorvaLightingStyleManager.h"
#include "ui/toolkit/qrAppString.h"
#include "ui/toolkit/qrMenu.h"
#include "ui/toolkit/qrPaintDevice.h"
#include "ui/toolkit/qrShapes.h"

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

qrCaption* TorvaCreateTabHeader(TorvaTabBase* tab, long width, const char* title) {
  qrColor header(qrColor::eUIPanelBackground), black(qrColor::eUIBlack);
  qrRect r = TorvaRect(0, 0, width, 3);
  tab->CreateFill(r, tab, header);
  r = TorvaRect(0, 3, width, 16);
  qrCaption* caption =
      tab->CreateCaption(r, tab, title, qrCaption::eSmallFont, qrCaption::kCentreAcross, &header, true);
  r = TorvaRect(0, 19, width, 1);
  tab->CreateFill(r, tab, black);
  return caption;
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

void TorvaPaintLeftTabFrame(qrWindow* tab, long openLeft, long openRight) {
  qrPaintDevice device(tab);
  tab->DrawTopParentBGToChild(&device);
  qrRect r;
  tab->GetClientRect(r);
  const RGBColor black = qrShapes::Rgb(qrColor(qrColor::eUIBlack));
  const RGBColor grey = qrShapes::Rgb(qrColor(qrColor::eUIDisabledText));
  const long L = r.left, T = r.top + 3, R = r.right - 1, B = r.bottom - 1;
  if (openLeft > 0) qrShapes::Line(L, T, L + openLeft, T, black);
  qrShapes::Line(L + openRight, T, R, T, black);
  qrShapes::Line(L + openLeft, T, L + openLeft, T - 3, black);
  qrShapes::Line(L + openRight, T, L + openRight, T - 3, black);
  qrShapes::Line(L, T, L, B, black);
  qrShapes::Line(R, T, R, B, black);
  qrShapes::Line(L, B, R, B, black);
  qrShapes::Line(R - 1, T + 1, R - 1, B - 1, grey);
  qrShapes::Line(L + 1, B - 1, R - 1, B - 1, grey);
}
