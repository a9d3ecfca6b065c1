/*
 * Stores the mesh's elements and answers geometric questions about them. addElement copies the
 * caller's index lists into the pool, and each element holds pointers to its runs there, so
 * emptying the pool must go together with dropping the elements, as reset does. Texture and normal
 * runs are either null or as long as the vertex run, which lets every reader loop to the element's
 * one count.
 */
#include "geometry/ObjDB.h"

namespace {
constexpr int kPointStep = 100;
constexpr int kElementStep = 20;
}  // namespace

ObjDB::ObjDB() : pool(kNewPoolChunk) { resetSteps(); }

// Runs the default constructor first, because the assignment resets this mesh before filling it.
ObjDB::ObjDB(const ObjDB& other) : ObjDB() { *this = other; }

void ObjDB::resetSteps() {
  vertices.step = kPointStep;
  normals.step = kPointStep;
  textureVertices.step = kPointStep;
  elements.step = kElementStep;
}

void ObjDB::reset() {
  vertices.count = 0;
  normals.count = 0;
  textureVertices.count = 0;
  elements.count = 0;
  pool.reset();
  pool.chunkSize = kResetPoolChunk;
  resetSteps();
}

ObjDB& ObjDB::operator=(const ObjDB& other) {
  // Without this, reset would empty the very mesh being copied.
  if (this == &other) return *this;
  reset();
  vertices = other.vertices;
  textureVertices = other.textureVertices;
  normals = other.normals;
  if (other.elements.count > 0) elements.step = other.elements.count;
  // Elements are added one by one rather than copied as an array, whose run pointers would still
  // lead into the other mesh's pool. The stored distance is not carried over; it starts again at
  // -1.
  for (int i = 0; i < other.elements.count; ++i) {
    const ObjElement& e = other.elements.data[i];
    addElement(e.type, e.property, e.count, e.vertices, e.textures ? e.count : 0, e.textures, e.normals ? e.count : 0,
               e.normals, e.smoothingGroup);
  }
  return *this;
}

int* ObjDB::copyRun(int n, const int* src) {
  if (n <= 0 || !src) return nullptr;
  return pool.add(src, n);
}

int ObjDB::addElement(int type, int property, int nv, const int* v, int nt, const int* t, int nn, const int* n,
                      int smoothingGroup) {
  ObjElement e;
  // A count without a list is no list: nothing is read through a null pointer.
  const int count = (nv > 0 && v) ? nv : 0;
  e.type = type;
  e.property = property;
  e.smoothingGroup = smoothingGroup;
  e.count = count;
  e.vertices = copyRun(count, v);
  // A list of another length is dropped whole, not cut or padded: a quad given 3 texture indices
  // ends up with none.
  e.textures = nt == count ? copyRun(count, t) : nullptr;
  e.normals = nn == count ? copyRun(count, n) : nullptr;
  e.distance = -1.0;
  return elements.add(e);
}

void ObjDB::getElement(int i, int* type, int* property, int* nv, int* v, int* nt, int* t, int* nn, int* n,
                       int* smoothingGroup) const {
  const ObjElement& e = elements.data[i];
  *type = e.type;
  *property = e.property;
  if (smoothingGroup) *smoothingGroup = e.smoothingGroup;
  *nv = e.count;
  // The caller's arrays must have room for the element's count, which is not checked here.
  for (int k = 0; k < e.count; ++k) v[k] = e.vertices[k];
  *nt = e.textures ? e.count : 0;
  for (int k = 0; k < *nt; ++k) t[k] = e.textures[k];
  *nn = e.normals ? e.count : 0;
  for (int k = 0; k < *nn; ++k) n[k] = e.normals[k];
}

// Unlike getElement, this hands out the pool's own runs: writing through them changes the mesh,
// and they must not be used after a reset or assignment.
void ObjDB::getElement2(int i, int* type, int* property, int* nv, int** v, int* nt, int** t, int* nn, int** n,
                        int* smoothingGroup) const {
  const ObjElement& e = elements.data[i];
  *type = e.type;
  *property = e.property;
  if (smoothingGroup) *smoothingGroup = e.smoothingGroup;
  *nv = e.count;
  *v = e.vertices;
  *nt = e.textures ? e.count : 0;
  *t = e.textures;
  *nn = e.normals ? e.count : 0;
  *n = e.normals;
}

int ObjDB::setVertex(int i, const Vector3& v) {
  if (i < 0 || i >= vertices.count) return -1;
  vertices.data[i] = v;
  return 0;
}

int ObjDB::setTextureVertex(int i, const Vector3& t) {
  if (i < 0 || i >= textureVertices.count) return -1;
  textureVertices.data[i] = t;
  return 0;
}

int ObjDB::modifyElementTexCoords(ObjElement* element, int n, const int* textures) {
  // The new run is a fresh copy in the pool; the old one is not given back here and keeps its
  // space until the pool is emptied.
  element->textures = (n == element->count) ? copyRun(n, textures) : nullptr;
  return 0;
}

bool ObjDB::elementIndicesValid(int i) const {
  if (i < 0 || i >= elements.count) return false;
  const ObjElement& e = elements.data[i];
  for (int k = 0; k < e.count; ++k) {
    if (e.vertices[k] < 0 || e.vertices[k] >= vertices.count) return false;
    if (e.textures && (e.textures[k] < 0 || e.textures[k] >= textureVertices.count)) return false;
    if (e.normals && (e.normals[k] < 0 || e.normals[k] >= normals.count)) return false;
  }
  return true;
}

Bounds3 ObjDB::elementBounds(int i) const {
  Bounds3 box;
  const ObjElement& e = elements.data[i];
  // An index outside the vertex array counts as the origin, so it can stretch the box that far.
  for (int k = 0; k < e.count; ++k) box.expand(position(e.vertices[k]));
  return box;
}

PlaneEq ObjDB::elementPlane(int i) const {
  const ObjElement& e = elements.data[i];
  qrArrayClass<Vector3> points;
  points.expandTo(e.count);
  for (int k = 0; k < e.count; ++k) points.data[k] = position(e.vertices[k]);
  return PlaneEq(points);
}

Vector3 ObjDB::elementNormal(int i) const { return elementPlane(i).normal(); }

bool ObjDB::isSliverPolygon(int i, double tol) const {
  if (i < 0 || i >= elements.count) return false;
  const ObjElement& e = elements.data[i];
  for (int k = 0; k < e.count; ++k) {
    const Vector3& p = position(e.vertices[k]);
    const Vector3& prev = position(e.vertices[k == 0 ? e.count - 1 : k - 1]);
    const Vector3& next = position(e.vertices[k + 1 == e.count ? 0 : k + 1]);
    // Its length is twice the area of the triangle at this corner, so tol is compared with four
    // times the squared area: edges of 1 and 2 at a right angle give 4. One corner above tol
    // settles the answer, and an element without corners counts as a sliver.
    const Vector3 c = (p - prev) ^ (p - next);
    if (c.length2() > tol) return false;
  }
  return true;
}
