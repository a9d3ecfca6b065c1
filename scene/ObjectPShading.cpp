// The surface data a primitive or imported mesh gives the software
// renderer: gradients, default texture coordinates, world arrays and samples.
#include <cmath>

#include "scene/ObjectP.h"
#include "scene/ShadingInfo.h"
#include "scene/ShadingInterpTriangle.h"

namespace {

constexpr double kHalfTurn = 3.1415927;
constexpr double kSliverTolerance = 1e-05;

}  // namespace

int ObjectP::calcGradients() {
  // Without texture vertices the arrays keep what they hold.
  if (mesh.textureVertexCount() == 0) return 0;
  sumGradients(mesh, worldUGradients, worldVGradients, kSliverTolerance, true);
  return 0;
}

void ObjectP::addDefaultTexCoordsIfNecessary() {
  if (mesh.textureVertexCount() > 0) return;
  // A spherical projection about the object's y axis through its origin:
  // +z maps to u = 0.5, the seam lies at -z, the poles at v = 0 and 1.
  for (int i = 0; i < mesh.vertices.count; ++i) {
    const Vector3 d = unit(mesh.vertices.data[i]);
    const Vector3 h = unit(Vector3(d.x, 0, d.z));
    const double theta = std::acos(h.z < -1 ? -1 : h.z > 1 ? 1 : h.z);
    const double u = d.x > 0 ? 0.5 + 0.5 * theta / kHalfTurn : 0.5 - 0.5 * theta / kHalfTurn;
    const double v = 1 - (1 - d.y) * 0.5;
    mesh.addTextureVertex(Vector3(u, v, 0));
  }
  for (int e = 0; e < mesh.elements.count; ++e) {
    ObjElement& el = mesh.elements.data[e];
    mesh.modifyElementTexCoords(&el, el.count, el.vertices);
  }
  makeDirty(kWorldStale);
  calcGradients();
}

qrArrayClass<Vector3>& ObjectP::getWorldVertex(Matrix4*, bool, bool) {
  if (!(dirtyFlags & kWorldStale)) return worldVertices;
  transformToWorld(mesh, worldVertices, worldNormals);
  dirtyFlags &= ~static_cast<unsigned>(kWorldStale);
  return worldVertices;
}

qrArrayClass<Vector3>& ObjectP::getWorldNormal() {
  getWorldVertex(nullptr, true, true);
  return worldNormals;
}

qrArrayClass<Vector3>& ObjectP::getWorldUGradient() {
  getWorldVertex(nullptr, true, true);
  return worldUGradients;
}

qrArrayClass<Vector3>& ObjectP::getWorldVGradient() {
  getWorldVertex(nullptr, true, true);
  return worldVGradients;
}

void ObjectP::getShadingInterpTriangle(ShadingInfo* sample, ShadingInterpTriangle* record) {
  getWorldVertex(&sample->cameraMatrix, sample->cameraSet, true);
  fillInterpTriangle(mesh, worldVertices, worldNormals, worldUGradients, worldVGradients, sample, record);
}

void ObjectP::getShadingInfo(ShadingInfo* sample, double a, double b, const float* cornerA, const float* cornerB) {
  getWorldVertex(nullptr, true, true);
  // The record of the triangle without material or facing, evaluated at once.
  ShadingInterpTriangle record;
  record.wanted = sample->wanted;
  record.backFacing = sample->backFacing != 0;
  if (!fillTriangle(mesh, worldVertices, worldNormals, worldUGradients, worldVGradients, sample->element,
                    sample->subTriangle, &record))
    return;
  double wa[4], wb[4];
  for (int c = 0; c < 4; ++c) {
    wa[c] = cornerA ? cornerA[c] : a;
    wb[c] = cornerB ? cornerB[c] : b;
  }
  // Without texture coordinates or gradients the record holds zeros, which
  // is what the sample gets.
  record.getInfo(*sample, a, b, wa, wb);
}
