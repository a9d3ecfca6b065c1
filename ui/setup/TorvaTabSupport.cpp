/*
 * Gives the tabs null-tolerant access to the application's window, scene and managers, and the
 * drawing, menu and scrolling steps they have in common. It keeps no state: the lookups start from
 * GetApp at each call, so their results follow the current application object. The refresh and the
 * bin clearing build on the same objects and skip those that are absent.
 */
#include "ui/setup/TorvaTabSupport.h"

#include <cstring>

#include "app/TorvaApp.h"
#include "app/TorvaOptionsWindow.h"
#include "ui/panels/TorvaDialogSupport.h"
#include "ui/panels/TorvaTabBase.h"
#include "app/styles/TorvaLightManager.h"
#include "app/styles/TorvaLightingStyleManager.h"
#include "ui/toolkit/qrColor.h"
#include "ui/toolkit/qrEvent.h"
#include "ui/toolkit/qrMenu.h"
#include "ui/toolkit/qrPaintDevice.h"
#include "ui/toolkit/qrScrollbar.h"
#include "ui/toolkit/qrShapes.h"

TorvaOptionsWindow* TorvaTabWindow() {
  TorvaApp* app = GetApp();
  return app ? app->optionsWindow : nullptr;
}

SceneX* TorvaTabScene() {
  TorvaApp* app = GetApp();
  return app ? app->GetScene() : nullptr;
}

TorvaSceneManager* TorvaTabSceneManager() {
  TorvaApp* app = GetApp();
  return app ? app->GetSceneManager() : nullptr;
}

void TorvaTabRefreshViewer() {
  if (TorvaOptionsWindow* window = TorvaTabWindow()) window->RefreshViewer();
}

// The pieces stack to 20 pixels: the strip fills rows 0 to 2, the title 3 to 18 and the black line
// row 19.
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

// Each bin is emptied before its controls are set up again, so that they are rebuilt from the
// emptied bin. The window is tested separately, so the bins are cleared even when none is open.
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

// Searches depth first, in menu order. An item that opens a submenu is searched but not compared
// by its own text. When nothing matches, holder and index are left untouched.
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

void TorvaDrawTabFrame(const qrRect& client, long gapLeft, long gapRight) {
  const RGBColor black = qrShapes::Rgb(qrColor(qrColor::eUIBlack));
  const RGBColor grey = qrShapes::Rgb(qrColor(qrColor::eUIDisabledText));
  // Right and bottom are exclusive, hence the -1: a client of 200 by 100 at the origin gives L 0,
  // T 3, R 199 and B 99.
  const long L = client.left, T = client.top + 3, R = client.right - 1, B = client.bottom - 1;
  if (gapLeft > 0) qrShapes::Line(L, T, L + gapLeft, T, black);
  qrShapes::Line(L + gapRight, T, R, T, black);
  // Two short uprights join the edges of the gap to the tab's top; with gaps of 10 and 60 they
  // stand at x 10 and 60, from y 3 to 0.
  qrShapes::Line(L + gapLeft, T, L + gapLeft, T - 3, black);
  qrShapes::Line(L + gapRight, T, L + gapRight, T - 3, black);
  qrShapes::Line(L, T, L, B, black);
  qrShapes::Line(R, T, R, B, black);
  qrShapes::Line(L, B, R, B, black);
  qrShapes::Line(R - 1, T + 1, R - 1, B - 1, grey);
  qrShapes::Line(L + 1, B - 1, R - 1, B - 1, grey);
}

void TorvaPaintLeftTabFrame(qrWindow* tab, long gapLeft, long gapRight) {
  qrPaintDevice device(tab);
  // The background has to come first, or it would cover the frame.
  tab->DrawTopParentBGToChild(&device);
  qrRect r;
  tab->GetClientRect(r);
  TorvaDrawTabFrame(r, gapLeft, gapRight);
}

bool TorvaScrollBin(qrScrollbar& bar, const qrEvent& event) {
  // The bar's message arrives as the event type, and for eScrollOther the new position is in
  // m_Message.
  switch (static_cast<long>(event.m_EventType)) {
    case qrScrollbar::eScrollLineToMax: bar.IncrementPos(1); return true;
    case qrScrollbar::eScrollLineToMin: bar.IncrementPos(-1); return true;
    case qrScrollbar::eScrollPageToMax: bar.IncrementPage(1); return true;
    case qrScrollbar::eScrollPageToMin: bar.IncrementPage(-1); return true;
    case qrScrollbar::eScrollOther: bar.SetPos(event.m_Message); return true;
    default: return false;
  }
}
