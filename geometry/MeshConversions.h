#pragma once

#include "geometry/GeometryInterface.h"

// Conversions of one GeometryInterface into another, for file formats that
// want faces of bounded size, one object per material, one index per corner
// or shared vertices. Each reads the source only through its interface and
// writes the destination only through its add operations; elements of any
// size are handled, and an element that refers outside the source's arrays is
// reported on standard output and left out. All return 0.

// Every element split into fans around its first corner of at most n corners
// (n below 3 gives none); elements of fewer than 3 corners are dropped. A
// polygon of more than n corners that a fan would not cover (concave, or
// crossing itself) is cut into triangles that follow its shape instead. All
// vertices, texture vertices and normals are copied first, so that indices
// stay valid in an empty destination.
int quadrangulate(const GeometryInterface* source, GeometryInterface* destination, int n);

// The elements of one property, with only the vertices, texture vertices and
// normals they use (numbered in order of first use); their property becomes 0.
int extractByProperty(const GeometryInterface* source, GeometryInterface* destination, int property);

// Every distinct combination of vertex, texture vertex and normal of the
// polygons (of more than 2 corners) becomes one shared index, so that the
// destination's three arrays run in step; other elements are left out.
int createUnifiedGeometry(const GeometryInterface* source, GeometryInterface* destination);

// Vertices closer than the tolerance merged (each compared with the
// representative of the other); every element becomes a polygon without the
// corners that repeat the corner kept before them. The texture and normal
// tolerances are not used.
int weldVertices(const GeometryInterface* source, GeometryInterface* destination, double tolerance,
                 double textureTolerance, double normalTolerance);

// The diagnostic line of a conversion that leaves an element out.
void reportBadElement(const char* conversion, int element);
