/*
 * Redirects drawing into a memory buffer and copies the result out in one go. The constructor
 * saves the current port and device and makes the buffer current; the caller draws, calls
 * DrawToDevice, and lets the destructor put the saved pair back. The pixels stay locked in
 * between, so drawing and copying can reach them.
 */
#include "ui/toolkit/qrOffscreenDevice.h"

#include "platform/quickdraw/QuickDraw.h"
#include "ui/toolkit/qrPaintDevice.h"
#include "ui/toolkit/qrPlatformValues.h"
#include "ui/toolkit/qrWindow.h"

qrOffscreenDevice::qrOffscreenDevice(qrWindow* w) : qrDevice(w) {
  GetGWorld(&m_OffscreenSavedPort, &m_OffscreenSavedDevice);
  if (!w) return;
  qrRect client;
  w->GetClientRect(client);
  const Rect bounds = qrPlatformRect(client);
  if (NewGWorld(&m_World, 32, &bounds, nullptr, nullptr, 0) != noErr) m_World = nullptr;
  SetGWorld(m_World, m_OffscreenSavedDevice);
  if (m_World) {
    m_Pixels = GetGWorldPixMap(m_World);
    LockPixels(m_Pixels);
  }
}

qrOffscreenDevice::~qrOffscreenDevice() {
  // The saved port comes back first, so the buffer is no longer current when it is disposed of.
  SetGWorld(m_OffscreenSavedPort, m_OffscreenSavedDevice);
  if (m_Pixels) UnlockPixels(m_Pixels);
  if (m_World) DisposeGWorld(m_World);
}

void qrOffscreenDevice::DrawToDevice(qrDevice* target) {
  if (!m_World || !m_Window) return;
  qrRect client;
  m_Window->GetClientRect(client);
  const Rect source = qrPlatformRect(client);
  if (!target) {
    CGrafPtr port = m_Window->GetPlatformPort();
    if (!port) return;
    qrRect global;
    m_Window->GetWindowRectGlobal(&global);
    const Rect destination = qrPlatformRect(global);
    qrSetCopyColours();
    CopyBits(GetPortBitMapForCopyBits(m_World), GetPortBitMapForCopyBits(port), &source, &destination, srcCopy,
             nullptr);
    return;
  }
  qrWindow* window = target->GetWindow();
  if (!window) return;
  qrPaintDevice paint(window);
  qrSetCopyColours();
  // The paint device puts the window's corner at 0, 0, so one rectangle serves both sides.
  CopyBits(GetPortBitMapForCopyBits(m_World), GetPortBitMapForCopyBits(paint.GetPlatformDevice()), &source, &source,
           srcCopy, nullptr);
}
