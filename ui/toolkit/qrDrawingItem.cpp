/*
 * Swaps a setting of the current QuickDraw port for the item's own and later swaps it back. The
 * device is remembered but not used to choose the port, so the same port must be current at both
 * calls.
 */
#include "ui/toolkit/qrDrawingItem.h"

#include "platform/quickdraw/QuickDraw.h"
#include "ui/toolkit/qrColor.h"
#include "ui/toolkit/qrDevice.h"

// Forgets a saved setting without restoring it, so it must not run while the item is applied.
void qrDrawingItem::Initialize() {
  m_Kind = eNone;
  m_Red = m_Green = m_Blue = 0;
  m_Size = 1;
  m_FontFamily = 0;
  m_Face = 0;
  m_AppliedKind = eNone;
  m_SavedRed = m_SavedGreen = m_SavedBlue = 0;
  m_SavedSize = 0;
  m_SavedFont = m_SavedFace = 0;
  m_Device = nullptr;
}

void qrDrawingItem::SetColorFrom(const qrColor* colour) {
  if (!colour) return;  // black
  m_Red = colour->R();
  m_Green = colour->G();
  m_Blue = colour->B();
}

void qrDrawingItem::SelectIntoDevice(qrDevice* device) {
  // A second selection is ignored, since it would save the item's own values over the port's.
  if (m_AppliedKind != eNone || m_Kind == eNone) return;
  m_AppliedKind = m_Kind;
  RGBColor saved;
  const RGBColor mine = GetRGBColor();
  switch (m_Kind) {
    case eBrush:
      GetForeColor(&saved);
      RGBForeColor(&mine);
      break;
    case ePen: {
      PenState pen;
      GetPenState(&pen);
      m_SavedSize = pen.pnSize.h;
      GetForeColor(&saved);
      RGBForeColor(&mine);
      PenSize(m_Size, m_Size);
      break;
    }
    case eFont: {
      CGrafPtr port;
      GDHandle gd;
      GetGWorld(&port, &gd);
      m_SavedFont = GetPortTextFont(port);
      m_SavedSize = GetPortTextSize(port);
      m_SavedFace = GetPortTextFace(port);
      TextFont(m_FontFamily);
      TextFace(m_Face);
      TextSize(m_Size);
      break;
    }
  }
  if (m_Kind == eBrush || m_Kind == ePen) {
    m_SavedRed = saved.red;
    m_SavedGreen = saved.green;
    m_SavedBlue = saved.blue;
  }
  m_Device = device;
}

void qrDrawingItem::DeselectObjectFromDevice() {
  if (m_AppliedKind == eNone || !m_Device) {
    m_AppliedKind = eNone;
    m_Device = nullptr;
    return;
  }
  const RGBColor saved{m_SavedRed, m_SavedGreen, m_SavedBlue};
  // Goes by the kind applied, not by m_Kind, so the right setting comes back even if m_Kind has
  // changed since.
  switch (m_AppliedKind) {
    case eBrush: RGBForeColor(&saved); break;
    case ePen:
      RGBForeColor(&saved);
      PenSize(m_SavedSize, m_SavedSize);
      break;
    case eFont:
      TextFont(m_SavedFont);
      TextFace(m_SavedFace);
      TextSize(m_SavedSize);
      break;
  }
  m_AppliedKind = eNone;
  m_Device = nullptr;
}
