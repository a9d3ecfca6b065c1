/*
 * Creates the window during base construction, so a virtual call made then cannot reach a
 * subclass's override.
 */
#include "ui/panels/TorvaWindow.h"

#include <cstring>

TorvaWindow::TorvaWindow(qrRect& rect, const char* title, bool modal, bool documentWindow)
    : qrWindow(rect, nullptr, title, false, modal, documentWindow) {
  DoWindowCreate();
}

void TorvaWindow::GetWinTypeName(char* buf) { std::strcpy(buf, "TorvaWindow"); }

void TorvaWindow::RefreshWindow() { InvalidateWindowRect(); }
