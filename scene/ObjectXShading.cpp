// The surface data an extruded object gives the software renderer
// (gradients, world arrays, interpolation records) and the measures of its
// mesh that layouts use.
#include "scene/ObjectX.h"
#include "scene/ShadingInfo.h"
#include "scene/TextChar.h"

namespace {

// Sliver polygons (thinner than this) of a bevel band give no gradient.
constexpr double kSliverTolerance = 0.001;

}  // namespace

int ObjectX::calcGradients() {
  if (mesh.textureVertexCount() == 0) {
    // Both arrays are emptied when the mesh has no texture vertices, so gradients summed for an
    // earlier mesh do not linger.
    worldUGradients.resize(0);
    worldVGradients.resize(0);
    return 0;
  }
  sumGradients(mesh, worldUGradients, worldVGradients, kSliverTolerance, false);
  return 0;
}

// The matrix and first flag are ignored. The rebuild comes before the stale test, so the world
// arrays are made from the mesh it leaves. The result refers to the member array, which a later
// call may refill.
qrArrayClass<Vector3>& ObjectX::getWorldVertex(Matrix4*, bool, bool rebuildFirst) {
  const int level = (dirtyFlags & kRenderDetail) ? 1 : 0;
  if (rebuildFirst && needToRebuild(level)) rebuildContents(level);
  if (!(dirtyFlags & kWorldStale)) return worldVertices;
  transformToWorld(mesh, worldVertices, worldNormals);
  dirtyFlags &= ~kWorldStale;
  return worldVertices;
}

// One transformToWorld call fills vertices and normals together, so refreshing the vertices also
// refreshes these.
qrArrayClass<Vector3>& ObjectX::getWorldNormal() {
  getWorldVertex(nullptr, true, true);
  return worldNormals;
}

// getWorldVertex writes no gradients itself; it is called for the rebuild it may trigger first.
qrArrayClass<Vector3>& ObjectX::getWorldUGradient() {
  getWorldVertex(nullptr, true, true);
  return worldUGradients;
}

qrArrayClass<Vector3>& ObjectX::getWorldVGradient() {
  getWorldVertex(nullptr, true, true);
  return worldVGradients;
}

void ObjectX::getShadingInterpTriangle(ShadingInfo* sample, ShadingInterpTriangle* record) {
  getWorldVertex(&sample->cameraMatrix, sample->cameraSet, true);
  fillInterpTriangle(mesh, worldVertices, worldNormals, worldUGradients, worldVGradients, sample, record);
}

Bounds3 ObjectX::previewBoundsKeepingTransform() {
  // Measuring must not move the object, so the transform is put back whatever localBounds does to
  // it.
  const Transform kept = transform;
  const Bounds3 b = localBounds(0);
  transform = kept;
  return b;
}

Bounds3 ObjectX::getMeasuredBounds_V3() {
  Bounds3 b = previewBoundsKeepingTransform();
  if (const TextChar* c = textCharacter()) {
    // A character spans its own width from 0, not the extent of its mesh.
    b.minX = 0;
    b.maxX = c->width;
  }
  return b;
}

Bounds3 ObjectX::getMeasuredBounds(Vector3* centre, bool raw) {
  const TextChar* c = raw ? nullptr : textCharacter();
  if (!c) return Object::getMeasuredBounds(centre, raw);
  const Bounds3 b = previewBoundsKeepingTransform();
  if (centre) *centre = Vector3((b.minX + b.maxX) / 2, (b.minY + b.maxY) / 2, (b.minZ + b.maxZ) / 2);
  // A zero-width character gets a fixed box, and centre keeps the preview box's middle set above.
  if (c->width == 0) return Bounds3(Vector3(-0.5, 0, -0.5), Vector3(0.5, 0.5, 0.5));
  const double hx = (b.maxX - b.minX) / 2, hz = (b.maxZ - b.minZ) / 2;
  // With X 2..8, Y 0..10, width 7, baseY 0 and baseShift 1, hx is 3: X becomes -3..4, Y 0..11, and
  // the centre (0, 6, 0).
  Bounds3 out(Vector3(-hx, 0, -hz), Vector3(-hx + c->width, c->baseShift, hz));
  if (b.minY != 0 || b.maxY != 0) {
    out.minY = b.minY - c->baseY;
    out.maxY = b.maxY - c->baseY + c->baseShift;
  }
  if (centre) *centre = Vector3(0, c->baseShift + (b.maxY - b.minY) / 2, 0);
  return out;
}
