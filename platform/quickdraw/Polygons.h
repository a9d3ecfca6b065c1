#pragma once
// Polygons: OpenPoly starts recording the current port's lines (the pen is
// hidden meanwhile), ClosePoly ends it.
#include "platform/quickdraw/QDRefs.h"
#include "platform/quickdraw/QDTypes.h"

// Null without a current port or while another polygon is being recorded.
PolyHandle OpenPoly();
void ClosePoly();
void KillPoly(PolyHandle poly);
void OffsetPoly(PolyHandle poly, int16_t dh, int16_t dv);
Rect GetPolyBounds(PolyHandle poly);
