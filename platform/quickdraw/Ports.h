#pragma once
// The current port and the settings every drawing call reads from it:
// origin, clip, colours; conversion between local and global coordinates;
// single pixels.
#include "platform/quickdraw/GrafPort.h"
#include "platform/quickdraw/QDState.h"

void GetPort(GrafPtr* port);
void SetPort(GrafPtr port);
// True when the port exists (is a live port of ours).
bool IsValidPort(CGrafPtr port);

// Saves the current port and makes it current again when the scope ends,
// on every path out, whatever port the code in between set.
class PortSaver {
 public:
  PortSaver() { GetPort(&m_saved); }
  // Saves the current port, then makes port current for the scope.
  explicit PortSaver(GrafPtr port) : PortSaver() { SetPort(port); }
  ~PortSaver() { SetPort(m_saved); }
  PortSaver(const PortSaver&) = delete;
  PortSaver& operator=(const PortSaver&) = delete;

 private:
  GrafPtr m_saved = nullptr;
};

Rect* GetPortBounds(CGrafPtr port, Rect* rect);
void SetOrigin(int16_t h, int16_t v);
RgnHandle GetPortVisibleRegion(CGrafPtr port, RgnHandle visRgn);
RgnHandle GetPortClipRegion(CGrafPtr port, RgnHandle clipRgn);
void SetPortClipRegion(CGrafPtr port, RgnHandle clipRgn);
PixMapHandle GetPortPixMap(CGrafPtr port);
const BitMap* GetPortBitMapForCopyBits(CGrafPtr port);

// The current port's clip.
void GetClip(RgnHandle rgn);
void SetClip(RgnHandle rgn);
void ClipRect(const Rect* r);

void RGBForeColor(const RGBColor* color);
void RGBBackColor(const RGBColor* color);
void GetForeColor(RGBColor* color);
void GetBackColor(RGBColor* color);
void ForeColor(int32_t color);
void BackColor(int32_t color);

// Between the current port's local coordinates and the screen's.
void GlobalToLocal(Point* pt);
void LocalToGlobal(Point* pt);

// The colour of a pixel of the current port; white outside its buffer.
void GetCPixel(int16_t h, int16_t v, RGBColor* color);
void SetCPixel(int16_t h, int16_t v, const RGBColor* color);
