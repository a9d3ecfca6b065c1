/*
 * Supplies the do-nothing defaults of the 2D interface, so an implementation overrides only what
 * it supports. A builder that ignores adds and a reader with no elements both come out of these
 * bodies.
 */
#include "geometry/Geo2Interface.h"

const Vector2 Geo2Interface::NullVertex = Vector2::zero();

int Geo2Interface::addVertex(const Vector2&) { return -1; }
int Geo2Interface::addNormal(const Vector2&) { return -1; }
int Geo2Interface::addTextureVertex(const Vector2&) { return -1; }

int Geo2Interface::addElement(int, int, int, const int*, int, const int*, int, const int*) { return -1; }

int Geo2Interface::vertexCount() const { return 0; }
int Geo2Interface::textureVertexCount() const { return 0; }
int Geo2Interface::normalCount() const { return 0; }
int Geo2Interface::elementCount() const { return 0; }

const Vector2& Geo2Interface::getVertex(int) const { return NullVertex; }
const Vector2& Geo2Interface::getTextureVertex(int) const { return NullVertex; }
const Vector2& Geo2Interface::getNormal(int) const { return NullVertex; }

// The index buffers are left unwritten; with all three counts at 0 a caller has nothing to read
// from them.
void Geo2Interface::getElement(int, int* type, int* property, int* nv, int*, int* nt, int*, int* nn, int*) const {
  *type = -1;
  *property = -1;
  *nv = 0;
  *nt = 0;
  *nn = 0;
}
