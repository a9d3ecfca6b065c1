// Small conversions between the toolkit's values and the platform's.
#pragma once

#include "platform/quickdraw/Ports.h"
#include "platform/quickdraw/QDTypes.h"
#include "ui/toolkit/qrRect.h"

// The platform's 16-bit rectangle, each edge clamped.
inline Rect qrPlatformRect(const qrRect& r) {
  Rect p;
  r.GetPlatformRect(&p);
  return p;
}

// The low 16 bits, as the platform's coordinates keep them.
inline int16_t qrCut16(long v) { return static_cast<int16_t>(static_cast<uint16_t>(v & 0xFFFF)); }

// Copies between pixel maps are colourised by the port's colours: black on
// white leaves them as they are.
inline void qrSetCopyColours() {
  const RGBColor black{0, 0, 0}, white{0xFFFF, 0xFFFF, 0xFFFF};
  RGBForeColor(&black);
  RGBBackColor(&white);
}
