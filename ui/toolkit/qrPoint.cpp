/*
 * Converts between the toolkit's long coordinates and the platform's 16-bit point, and prints
 * points.
 */
#include "ui/toolkit/qrPoint.h"

#include <ostream>

#include "platform/quickdraw/QDTypes.h"

void qrPoint::GetPlatformPoint(Point* out) const {
  if (!out) return;
  // Cut, not clamped: the platform keeps the low 16 bits.
  out->h = static_cast<short>(static_cast<unsigned short>(m_X & 0xFFFF));
  // For example, 40000 becomes -25536, and SetPlatformPoint does not undo that.
  out->v = static_cast<short>(static_cast<unsigned short>(m_Y & 0xFFFF));
}

void qrPoint::SetPlatformPoint(const Point* in) {
  if (!in) return;
  m_X = in->h;
  m_Y = in->v;
}

void PrintTo(const qrPoint& p, std::ostream* os) { *os << "qrPoint(" << p.x() << ", " << p.y() << ')'; }
