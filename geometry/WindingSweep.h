// Whether closed loops have a winding above 0 anywhere, decided from their
// edges as given by one sweep in x. A face inset past the width of its
// strokes turns its loops inside out, or has its holes grow over the whole
// of it, and its union is empty; making such loops an arrangement costs as
// much as any other union only to drop every piece. The sweep keeps the
// edges over the sweep line in their order along it (each end and each
// crossing one update of a balanced tree whose nodes keep their subtree's
// winding sum and largest running winding), so that the largest winding of
// the regions between two event places is read at the root.
#pragma once

#include "core/Vector2.h"

struct PointRecord;

enum class PositiveWinding {
  Nowhere,    // the winding is 0 or less everywhere: the union is empty
  Somewhere,  // some region has a winding above 0
  Unknown,    // rounding, a tangle past the budget, or edges out of order
};

// Closed loops as links over points, as a PolyShape2 keeps them: a link is
// live where its vertexID names one of the points, and every live link
// must lead to a live link and be led to by exactly one (else Unknown).
// Regions narrower than a billionth of the loops' size (far below the
// outline engine's tolerance) count as none.
PositiveWinding findPositiveWinding(const Vector2* points, int pointCount, const PointRecord* links, int linkCount);

void PrintTo(PositiveWinding w, std::ostream* os);
