/*
 * Paints its client area in one colour, or just outlines it, over the top parent's background. It
 * owns a heap copy of the colour, which SetColor replaces.
 */
#include "ui/toolkit/qrFill.h"

#include <cstring>

#include "ui/toolkit/qrBrush.h"
#include "ui/toolkit/qrColor.h"
#include "ui/toolkit/qrPaintDevice.h"

qrFill::qrFill(qrRect& rect, qrWindow* parent, qrColor& colour, bool frameOnly)
    : qrWindow(rect, parent, nullptr, true) {
  qrFill::Initialize();
  DoWindowCreate();
  SetColor(colour);
  // Has to follow Initialize, which clears the flag.
  m_FrameOnly = frameOnly;
}

qrFill::~qrFill() { delete m_Color; }

void qrFill::Initialize() {
  delete m_Color;
  m_Color = nullptr;
  m_FrameOnly = false;
}

void qrFill::GetWinTypeName(char* buf) { std::strcpy(buf, "qrFill"); }

void qrFill::SetColor(qrColor& colour) {
  // Copied before the old colour is deleted, so passing the current colour itself still works.
  qrColor* copy = new qrColor(colour);
  delete m_Color;
  m_Color = copy;
  UpdateWindow();
}

bool qrFill::OnPaint(qrEvent&) {
  qrPaintDevice device(this);
  DrawTopParentBGToChild(&device);
  qrRect client;
  GetClientRect(client);
  qrBrush brush(m_Color);
  if (m_FrameOnly)
    device.FrameRect(client, brush);
  else
    device.FillRect(client, brush);
  return false;
}
