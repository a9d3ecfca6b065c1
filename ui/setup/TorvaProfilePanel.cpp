/*
 * Gives derived panels a shared OnPaint that draws only the background.
 */
#include "ui/setup/TorvaProfilePanel.h"

#include "ui/toolkit/qrPaintDevice.h"

bool TorvaProfilePanel::OnPaint(qrEvent&) {
  qrPaintDevice device(this);
  DrawTopParentBGToChild(&device);
  return true;
}
