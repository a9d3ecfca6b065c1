#pragma once

#include "geometry/GeometryInterface.h"
#include "geometry/ObjDB.h"
#include "geometry/PackedObjDB.h"

// Small meshes and surface measures shared by the mesh tests.
namespace meshtest {

// The unit cube from (0,0,0) to (1,1,1): 8 shared vertices, 6 outward quads.
// With faceNormals every face gets its own normal (6 normals); with textures
// every face the four corners of the unit square (4 texture vertices).
void makeCube(ObjDB& mesh, bool faceNormals, bool textures, double size = 1.0, Vector3 offset = Vector3::zero());

// The cube again, but every face with 4 vertices of its own (24 vertices).
void makeSplitCube(ObjDB& mesh);

// A sphere of the given radius: quads between rings, triangles at the poles.
void makeSphere(ObjDB& mesh, double radius, int rings, int segments);

// The summed area of the polygons of a geometry.
double polygonArea(const GeometryInterface& geometry);

// The summed area of the polygon primitives of a packed mesh.
double packedArea(const PackedObjDB& packed);

// True when every edge of the polygons is met exactly once in each direction.
bool isClosed(const GeometryInterface& geometry);

// The area of one polygon given by its corner positions.
double area(const qrArrayClass<Vector3>& corners);

}  // namespace meshtest
