#pragma once

// Checks shared by the mesh tests of closed solids, over the library's
// closed-solid check (geometry/SolidCheck.h): positions welded by distance,
// every directed edge used once with its reverse once (a closed 2-manifold
// whose faces turn the same way), and the signed volume.

#include <vector>

#include "geometry/ObjDB.h"
#include "geometry/SolidCheck.h"

namespace meshtest {

// Positions welded within a tolerance (0: only equal positions), element
// corners mapped to the welded points with repeats dropped; faces left with
// fewer than three corners go.
using ::weldedFaces;

// Every directed edge once, and its reverse once, after welding within the
// given share of the mesh's size (0: only equal positions are one point).
void expectClosedManifold(const ObjDB& mesh, const char* name, double weld = 1e-6);

// Positive when the faces turn outward.
using ::signedVolume;

}  // namespace meshtest
