/*
 * Shows a line of text over the parent's background or over a fill of its own. The constructor
 * sets defaults, then the caller's choices, then creates the window; the setters change one of
 * these and force a redraw, except SetFont, which only stores the number for the next paint.
 */
#include "ui/toolkit/qrCaption.h"

#include <cstring>

#include "ui/toolkit/qrBrush.h"
#include "ui/toolkit/qrFont.h"
#include "ui/toolkit/qrPaintDevice.h"

qrCaption::qrCaption(qrRect& rect, qrWindow* parent, const char* text, eFontSpecs font, int layoutFlags,
                     qrColor* fillColour, bool opaque, int dx, int dy)
    : qrWindow(rect, parent, text, true) {
  // Must come before the assignments below, since it resets the fill colour and the layout flags.
  qrCaption::Initialize();
  SetFont(font);
  m_LayoutFlags = layoutFlags;
  if (fillColour) m_FillColor = *fillColour;
  m_Opaque = opaque;
  m_DX = dx;
  m_DY = dy;
  DoWindowCreate();
}

void qrCaption::Initialize() {
  m_FillColor.Initialize(qrColor::eUIWindowBackground);
  m_LayoutFlags = 1;
}

// The buffer must hold at least 10 characters, the terminator included.
void qrCaption::GetWinTypeName(char* buf) { std::strcpy(buf, "qrCaption"); }

void qrCaption::SetFont(eFontSpecs font) {
  if (font == eSmallFont) m_FontNumber = qrFont::eSmallFont;
  if (font == eLargeFont) m_FontNumber = qrFont::eSystemFont;
}

void qrCaption::SetCaption(const char* text) {
  SetWindowName(text);
  ForceWindowUpdate();
}

void qrCaption::SetBackColor(qrColor* colour) {
  if (colour) m_FillColor = *colour;
  ForceWindowUpdate();
}

bool qrCaption::OnPaint(qrEvent&) {
  qrPaintDevice device(this);
  qrRect client;
  GetClientRect(client);
  qrFont font(static_cast<qrFont::eFontNum>(m_FontNumber));
  font.SelectIntoDevice(&device);
  device.SetForegroundColor(qrColor(qrColor::eUIBlack));
  device.SetBackgroundColor(qrColor(qrColor::eUIWhite));
  long flags = 0;
  // The layout bits 2 and 4 become the text call's bits 1 and 2, so 6 turns into 3 and the default
  // 1 into 0.
  if (m_LayoutFlags & kCentreAcross) flags |= 1;
  if (m_LayoutFlags & kCentreDown) flags |= 2;
  if (m_Opaque) {
    device.SetBackgroundColor(m_FillColor);
    DrawTopParentBGToChild(&device);
    qrBrush fill(&m_FillColor);
    device.FillRect(client, fill);
  } else {
    DrawTopParentBGToChild(&device);
  }
  // Moved after the fill, so the offset shifts the text and not the background.
  client.Offset(m_DX, m_DY);
  device.DeviceDrawTextTransparent(GetWindowName(), client, flags);
  return false;
}
