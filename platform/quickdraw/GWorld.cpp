/*
 * Creates and disposes of offscreen ports, switches the current port and device, and gives access
 * to a port's pixel map. A world is a heap-allocated GrafPort that the caller owns from NewGWorld
 * until DisposeGWorld. The pixel map handle points inside that port, so it must not be used after
 * the port is gone.
 */
#include "platform/quickdraw/GWorld.h"

#include "platform/quickdraw/RectOps.h"

using platform::GrafPort;
using platform::QDState;

QDErr NewGWorld(GWorldPtr* offscreen, int16_t pixelDepth, const Rect* boundsRect, void*, GDHandle, GWorldFlags) {
  if (!offscreen) return paramErr;
  *offscreen = nullptr;
  if (!boundsRect || EmptyRect(boundsRect)) return paramErr;
  switch (pixelDepth) {
    case 0:
    case 1:
    case 2:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32: break;
    default: return paramErr;
  }
  auto* port = new GrafPort();
  if (!port->create(int32_t(boundsRect->right) - boundsRect->left, int32_t(boundsRect->bottom) - boundsRect->top,
                    0x00000000)) {
    delete port;
    return memFullErr;
  }
  // create leaves the origin at 0, 0. Moving it gives the top-left pixel the coordinates of
  // boundsRect's corner: left 10 and right 110 make a 100-pixel row addressed as x 10 to 109.
  port->setOrigin(boundsRect->left, boundsRect->top);
  *offscreen = port;
  return noErr;
}

void DisposeGWorld(GWorldPtr offscreen) {
  if (!offscreen) return;
  QDState::get().forget(offscreen);
  delete offscreen;
}

void GetGWorld(CGrafPtr* port, GDHandle* device) {
  if (port) *port = QDState::current();
  if (device) *device = QDState::get().device;
}

void SetGWorld(CGrafPtr port, GDHandle device) {
  QDState::get().port = port;
  SetGDevice(device);
}

PixMapHandle GetGWorldPixMap(GWorldPtr offscreen) { return offscreen ? &offscreen->pixMap : nullptr; }

bool LockPixels(PixMapHandle pm) {
  if (!pm) return false;
  ++pm->lockCount;
  return true;
}

void UnlockPixels(PixMapHandle pm) {
  // The count stops at zero, so an unmatched unlock cannot make it negative.
  if (pm && pm->lockCount > 0) --pm->lockCount;
}

char* GetPixBaseAddr(PixMapHandle pm) { return pm ? reinterpret_cast<char*>(pm->baseAddr) : nullptr; }
int32_t GetPixRowBytes(PixMapHandle pm) { return pm ? pm->rowBytes : 0; }

Rect* GetPixBounds(PixMapHandle pm, Rect* bounds) {
  if (pm && bounds) *bounds = pm->bounds;
  return bounds;
}

int16_t GetPixDepth(PixMapHandle pm) { return pm ? pm->pixelSize : 0; }
