/*
 * Implements a pane that offers each command to its own tab handling before its parent sees it,
 * and that paints itself with the top parent's background instead of one of its own.
 */
#include "ui/animation/TorvaAnimPane.h"

#include <cstring>

#include "ui/toolkit/qrEvent.h"
#include "ui/toolkit/qrPaintDevice.h"

TorvaAnimPane::TorvaAnimPane(qrRect& rect, qrWindow* parent)
    : qrTabbedWindow(rect, parent, const_cast<char*>(""), false) {
  DoWindowCreate();
}

void TorvaAnimPane::GetWinTypeName(char* buf) { std::strcpy(buf, "TorvaAnimPane"); }

bool TorvaAnimPane::OnCommand(qrEvent& event) {
  if (qrTabbedWindow::OnCommand(event)) return true;
  qrWindow* parent = GetParentWindow();
  return parent ? (parent->OnCommand(event) & 0xFF) != 0 : false;
}

bool TorvaAnimPane::OnPaint(qrEvent&) {
  qrPaintDevice device(this);
  DrawTopParentBGToChild(&device);
  return true;
}
