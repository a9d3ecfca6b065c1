#pragma once

#include "core/AFileSpec.h"
#include "core/Matrix4.h"
#include "geometry/GeometryInterface.h"

class PropertySet;

// Reads a Wavefront OBJ text file into the geometry, appending to what it
// already holds: "v" vertices (through the matrix when one is given), "vt"
// texture vertices, "vn" normals, and "f", "l", "p" polygon, line and point
// elements whose corners are vertex/texture/normal numbers, 1-based from the
// counts the geometry had on entry, or negative to count back from the last
// one read. An element line whose last field ends in a backslash goes on
// with the next line. With a property set, "g", "usemtl" and "s" lines give
// every element a property number; without one elements keep property -1.
//
// Every reference is checked against what the file has given so far: a corner
// whose vertex reference is out of range is left out, and an element keeps
// texture or normal indices only when every corner has a valid one. Lines are
// read whole up to 16 Mi characters; a longer line is left out whole (with
// the element it would have continued). A coordinate that is not a number, or
// not a finite one, is taken as 0. Problems are reported through the
// diagnostics and reading goes on.
//
// 0 when the file was read to its end, -1 when it cannot be opened.
int read_obj(GeometryInterface& mesh, PropertySet* properties, AFileSpec& file, const Matrix4* matrix);
