// qrDevice: a drawing port with the toolkit's drawing operations.
//
// A device makes its port current for its lifetime and gives the previous
// port and background colour back when it goes. Every operation draws in the
// port's current coordinates and restores the foreground colour it changes.
// Devices are short-lived values made on the stack inside OnPaint; when
// several exist they must nest strictly.
#pragma once

#include "platform/quickdraw/QDRefs.h"
#include "platform/quickdraw/QDState.h"
#include "platform/quickdraw/QDTypes.h"
#include "ui/toolkit/qrColor.h"
#include "ui/toolkit/qrRect.h"

class qrBrush;
class qrRegion;
class qrWindow;

class qrDevice {
 public:
  // The diagonal stripes of selection marquees.
  static const Pattern m_Marquee;
  // Longest line the text operations lay out; longer lines are cut.
  static constexpr long kMaxLineLength = 511;

  // Draws the window; the flag is not used.
  explicit qrDevice(qrWindow* w, bool unused = false);
  // Draws a bare port whose drawing area is rect.
  qrDevice(CGrafPtr port, const qrRect& rect);
  qrDevice(const qrDevice&) = delete;
  qrDevice& operator=(const qrDevice&) = delete;

  virtual CGrafPtr GetPlatformDevice() { return m_Port; }
  virtual qrWindow* GetWindow() { return m_Window; }
  virtual ~qrDevice();
  virtual void DeviceMoveTo(long x, long y);
  virtual void DeviceLineTo(long x, long y);
  // The frame lies inside the rectangle: pixels left .. right - 1 and top .. bottom - 1.
  virtual void FrameRect(qrRect& rect, qrBrush& brush);
  virtual void FrameRect(qrRect& rect);
  virtual void DrawMarquee(qrRect& rect, qrBrush& fore, qrBrush& back);
  virtual void DrawMarquee(qrRect& rect);
  virtual void InvertRect(qrRect& rect);
  virtual void FillRegion(qrRegion& region, qrBrush& brush);
  virtual void FrameRegion(qrRegion& region, qrBrush& brush);
  virtual void FillRect(qrRect& rect, qrBrush& brush);
  // Erases the box, then draws the text in it; bit 0 of flags centres each line.
  virtual void DeviceDrawText(const char* text, qrRect& rect, long flags);
  // Lines at carriage returns, drawn without erasing; bit 0 centres each line
  // across the box, bit 1 the block of lines down it.
  virtual void DeviceDrawTextTransparent(const char* text, qrRect& rect, long flags, bool unused = false);
  // The width of the widest line in the current font.
  virtual long DeviceGetTextWidth(const char* text);
  // A 50 % grey frame drawn by inversion: drawing it twice restores the screen.
  virtual void DrawXORRect(qrRect& rect);
  virtual void SetForegroundColor(const qrColor& colour);
  virtual void SetBackgroundColor(const qrColor& colour);
  virtual void GetDeviceRect(qrRect& rect);
  virtual void Initialize() {}

  // Copies src up to its first carriage return into line (at most lineSize
  // - 1 characters, NUL-terminated); returns the index just after that
  // carriage return and a line feed following it, or 0 when src has none.
  static long ParseWrap(const char* src, char* line, long lineSize = kMaxLineLength + 1);
  // 1 + the number of carriage returns.
  static long CountLines(const char* text);

 protected:
  qrWindow* m_Window = nullptr;
  short m_SavedOriginLeft = 0;
  short m_SavedOriginTop = 0;
  CGrafPtr m_Port = nullptr;
  CGrafPtr m_SavedPort = nullptr;
  GDHandle m_SavedDevice = nullptr;
  RGBColor m_SavedBackColor{0xFFFF, 0xFFFF, 0xFFFF};
  qrRect m_DeviceRect;

 private:
  void SavePortState();
  void FrameLines(const qrRect& rect);

  bool m_SavedState = false;
};
