/*
 * Creates the platform window during construction and maps activation onto showing and hiding it;
 * painting converts the stored colour to 16-bit components and fills the client area.
 */
#include "render/driver/TorvaGLRenderWindow.h"

#include <algorithm>

#include "ui/toolkit/qrBrush.h"
#include "ui/toolkit/qrColor.h"
#include "ui/toolkit/qrPaintDevice.h"

namespace {

// Clamped first so the result fits 16 bits: 0.5 gives 32767, and 1.5 gives 65535 just as 1.0 does.
unsigned short word(float v) { return static_cast<unsigned short>(std::clamp(v, 0.0f, 1.0f) * 65535.0f); }

}  // namespace

TorvaGLRenderWindow::TorvaGLRenderWindow(qrRect& rect, const char* title, const Color& colour)
    : qrWindow(rect, nullptr, title, false, true), fill(colour) {
  DoWindowCreate();
}

TorvaGLRenderWindow::~TorvaGLRenderWindow() = default;

void TorvaGLRenderWindow::Deactivate() { HideWindow(); }

void TorvaGLRenderWindow::Activate() { ShowWindow(); }

void TorvaGLRenderWindow::RefreshWindow() { InvalidateWindowRect(); }

bool TorvaGLRenderWindow::OnPaint(qrEvent&) {
  qrPaintDevice device(this);
  qrColor colour;
  colour.SetRGB(word(fill.r), word(fill.g), word(fill.b));
  qrBrush brush(&colour);
  qrRect client;
  GetClientRect(client);
  device.FillRect(client, brush);
  return false;
}
