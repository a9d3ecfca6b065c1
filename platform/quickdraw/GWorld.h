#pragma once
// Offscreen graphics worlds: ports whose pixels are a block of their own.
// Every world holds 32-bit pixels whatever depth is asked for.
#include "platform/quickdraw/GrafPort.h"
#include "platform/quickdraw/QDState.h"

typedef uint32_t GWorldFlags;
enum : GWorldFlags {
  pixPurge = 1,
  noNewDevice = 2,
  useTempMem = 4,
  keepLocal = 8,
};

// The world's port rectangle is boundsRect, its pixels black. Answers
// noErr; paramErr for an empty rectangle or an unknown depth; memFullErr
// when the block is too large.
QDErr NewGWorld(GWorldPtr* offscreen, int16_t pixelDepth, const Rect* boundsRect, void* cTable, GDHandle device,
                GWorldFlags flags);
void DisposeGWorld(GWorldPtr offscreen);
void GetGWorld(CGrafPtr* port, GDHandle* device);
void SetGWorld(CGrafPtr port, GDHandle device);

// Saves the current port and device and makes them current again when the
// scope ends, on every path out.
class GWorldSaver {
 public:
  GWorldSaver() { GetGWorld(&m_port, &m_device); }
  // Saves them, then draws into port (on the same device) for the scope.
  explicit GWorldSaver(CGrafPtr port) : GWorldSaver() { SetGWorld(port, m_device); }
  ~GWorldSaver() { SetGWorld(m_port, m_device); }
  GWorldSaver(const GWorldSaver&) = delete;
  GWorldSaver& operator=(const GWorldSaver&) = delete;

  CGrafPtr port() const { return m_port; }
  GDHandle device() const { return m_device; }

 private:
  CGrafPtr m_port = nullptr;
  GDHandle m_device = nullptr;
};
PixMapHandle GetGWorldPixMap(GWorldPtr offscreen);

bool LockPixels(PixMapHandle pm);
void UnlockPixels(PixMapHandle pm);
char* GetPixBaseAddr(PixMapHandle pm);
int32_t GetPixRowBytes(PixMapHandle pm);
Rect* GetPixBounds(PixMapHandle pm, Rect* bounds);
int16_t GetPixDepth(PixMapHandle pm);
