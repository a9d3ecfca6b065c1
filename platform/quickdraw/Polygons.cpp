/*
 * Starts and ends polygon recording on the current port, hiding the pen meanwhile. OpenPoly's
 * handle already points at the polygon being recorded, so it stays good after ClosePoly.
 */
#include "platform/quickdraw/Polygons.h"

#include "platform/quickdraw/Pen.h"
#include "platform/quickdraw/QDState.h"

using platform::GrafPort;
using platform::QDState;

// The port owns the polygon while it records it; ClosePoly hands it over.
PolyHandle OpenPoly() {
  GrafPort* p = QDState::current();
  if (!p || p->recording) return nullptr;
  p->recording = std::make_unique<platform::Polygon>();
  HidePen();
  return p->recording.get();
}

void ClosePoly() {
  GrafPort* p = QDState::current();
  if (!p || !p->recording) return;
  // Gives up ownership without deleting; the caller's handle must now go to KillPoly.
  p->recording.release();
  ShowPen();
}

void KillPoly(PolyHandle poly) {
  GrafPort* p = QDState::current();
  if (p && p->recording.get() == poly) {
    p->recording.reset();
    ShowPen();
    return;
  }
  delete poly;
}

void OffsetPoly(PolyHandle poly, int16_t dh, int16_t dv) {
  if (poly) poly->offset(dh, dv);
}

Rect GetPolyBounds(PolyHandle poly) { return poly ? poly->bounds() : Rect{0, 0, 0, 0}; }
