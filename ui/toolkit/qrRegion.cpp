/*
 * Records a closed outline between OpenPoly and ClosePoly, which capture the lines instead of
 * drawing them; the object owns the resulting handle until its destructor kills it.
 */
#include "ui/toolkit/qrRegion.h"

#include "platform/quickdraw/QuickDraw.h"
#include "ui/toolkit/qrPoint.h"

qrRegion::qrRegion(const qrPoint* points, long count) {
  Initialize();
  if (!points || count < 1) return;
  m_Polygon = OpenPoly();
  if (!m_Polygon) return;
  Point p;
  points[0].GetPlatformPoint(&p);
  MoveTo(p.h, p.v);
  for (long i = 1; i < count; ++i) {
    Point q;
    points[i].GetPlatformPoint(&q);
    LineTo(q.h, q.v);
  }
  LineTo(p.h, p.v);
  ClosePoly();
}

qrRegion::~qrRegion() {
  if (m_Polygon) KillPoly(m_Polygon);
}
