/*
 * Supplies the defaults of the 3D interface, so an implementation that only collects or only
 * serves geometry can leave the other half alone. The zero counts and the -1 answers agree with
 * each other: a loop bounded by a count never reaches a getter.
 */
#include "geometry/GeometryInterface.h"

const Vector3 GeometryInterface::NullVertex = Vector3::zero();

int GeometryInterface::addVertex(const Vector3&) { return -1; }
int GeometryInterface::addNormal(const Vector3&) { return -1; }
int GeometryInterface::addTextureVertex(const Vector3&) { return -1; }

int GeometryInterface::addElement(int, int, int, const int*, int, const int*, int, const int*, int) { return -1; }

int GeometryInterface::vertexCount() const { return 0; }
int GeometryInterface::textureVertexCount() const { return 0; }
int GeometryInterface::normalCount() const { return 0; }
int GeometryInterface::elementCount() const { return 0; }

// The getters answer a reference, so they need an object that outlives the call; any index is
// accepted and none is looked at.
const Vector3& GeometryInterface::getVertex(int) const { return NullVertex; }
const Vector3& GeometryInterface::getTextureVertex(int) const { return NullVertex; }
const Vector3& GeometryInterface::getNormal(int) const { return NullVertex; }

// The index buffers and the smoothing group are not written, so a caller must go by the counts.
void GeometryInterface::getElement(int, int* type, int* property, int* nv, int*, int* nt, int*, int* nn, int*,
                                   int*) const {
  *type = -1;
  *property = -1;
  *nv = 0;
  *nt = 0;
  *nn = 0;
}

void GeometryInterface::getElement2(int, int* type, int* property, int* nv, int**, int* nt, int**, int* nn, int**,
                                    int*) const {
  *type = -1;
  *property = -1;
  *nv = 0;
  *nt = 0;
  *nn = 0;
}
