// EarClip: a flat polygon of any shape split into triangles that stay inside
// it, for writers whose files hold faces of few corners. Ears are cut where
// no other corner lies in or on them; corners that repeat their neighbour
// and runs of nearly collinear corners never make a sliver ear while a
// proper one is left, and a polygon that crosses itself still ends in
// triangles (the cut relaxes step by step rather than stopping).
#pragma once

#include <vector>

#include "core/Vector3.h"

// Whether the polygon turns one way at every corner (straight corners
// allowed) and goes round once: a fan from its first corner covers it.
// False also for a polygon without a plane.
bool isConvexPolygon(const Vector3* corners, int count);

// Appends the triangles of the polygon to `triangles` as triples of corner
// indices (0 .. count - 1), each turning as the polygon does. False, with
// nothing appended, when the polygon has no plane (fewer than 3 corners, or
// all on one line).
bool earClipPolygon(const Vector3* corners, int count, std::vector<int>& triangles);
