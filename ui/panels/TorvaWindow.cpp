#include "ui/panels/TorvaWindow.h"

#include <cstring>

TorvaWindow::TorvaWindow(qrRect& rect, const char* title, bool modal) : qrWindow(rect, nullptr, title, false, modal) {
  DoWindowCreate();
}

void TorvaWindow::GetWinTypeName(char* buf) { std::strcpy(buf, "TorvaWindow"); }

void TorvaWindow::RefreshWindow() { InvalidateWindowRect(); }
