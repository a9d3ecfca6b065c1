// qrRegion: a closed polygon for filling and framing.
#pragma once

#include "platform/quickdraw/QDRefs.h"

class qrPoint;

class qrRegion {
 public:
  qrRegion() { Initialize(); }
  // The polygon through points[0] .. points[count - 1] and back to points[0].
  // Made on the current port (a device must exist); empty without points.
  qrRegion(const qrPoint* points, long count);
  qrRegion(const qrRegion&) = delete;
  qrRegion& operator=(const qrRegion&) = delete;
  virtual ~qrRegion();
  virtual void Initialize() { m_Polygon = nullptr; }

  PolyHandle GetPlatformPolygon() const { return m_Polygon; }

 private:
  PolyHandle m_Polygon;
};
