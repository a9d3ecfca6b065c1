// Writes a mesh as a Wavefront OBJ file of the system's own geometry store:
// only the vertices, texture vertices and normals its elements use, numbered
// from 1 in the order of first use, every number in the shortest form that
// reads back as the same double.
#pragma once

#include "core/AFileSpec.h"
#include "geometry/GeometryInterface.h"

class PropertySet;

// With a property set the elements' properties give "g", "usemtl" and "s"
// lines where they change, and the filter (when given) answers 0 for a
// property whose elements are left out. 0, or -1 when the file cannot be
// written (an old file of that name is then kept as it was).
int write_obj(GeometryInterface& mesh, PropertySet* properties, AFileSpec& file, int (*filter)(int));
