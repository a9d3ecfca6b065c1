/*
 * Paints nothing of its own beyond the ancestors' background, and hands each command upward,
 * returning the parent's answer, or false when there is no parent.
 */
#include "ui/setup/TorvaPane.h"

#include <cstring>

#include "ui/toolkit/qrPaintDevice.h"

TorvaPane::TorvaPane(qrRect& rect, qrWindow* parent) : qrWindow(rect, parent, "") { DoWindowCreate(); }

void TorvaPane::GetWinTypeName(char* buf) { std::strcpy(buf, "TorvaPane"); }

bool TorvaPane::OnPaint(qrEvent&) {
  qrPaintDevice device(this);
  DrawTopParentBGToChild(&device);
  return true;
}

bool TorvaPane::OnCommand(qrEvent& event) {
  qrWindow* parent = GetParentWindow();
  return parent ? parent->OnCommand(event) : false;
}
