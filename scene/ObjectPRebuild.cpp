// The generator of primitive meshes.
#include <algorithm>

#include "scene/ObjectP.h"
#include "scene/PivotMove.h"
#include "scene/PrimitiveBuilder.h"

int ObjectP::segmentCount(double flatness) {
  const double f = clampFlatness(flatness);
  // Above 10 the count would fall to 0, which builds no grid faces at all:
  // the coarsest tolerances all give the coarsest mesh, one segment.
  return std::max(1, static_cast<int>(f < 1 ? 2 / f + 10 : 11 - f));
}

int ObjectP::rebuildContents(int level) {
  // An imported mesh has no recipe: it is never replaced by a generated one.
  if (primitiveType == kCustom) return 0;
  mesh.reset();
  for (qrArrayClass<Vector3>* list : {&worldVertices, &worldNormals, &worldUGradients, &worldVGradients})
    list->step = 100;
  PrimitiveBuilder build(mesh, segmentCount(level == 0 ? flatPreview : flatRender), interruptFunc);
  switch (primitiveType) {
    case kSphere: build.sphere(primVal1, primVal2, primVal3); break;
    case kPlane: build.plane(primVal1, primVal2); break;
    case kCube: build.cube(primVal1, primVal2, primVal3, faceOn); break;
    case kCylinder: build.cylinder(primVal1, primVal2, primVal3, faceOn); break;
    case kCone: build.cone(primVal1, primVal2, primVal3, faceOn); break;
    case kTorus: build.torus(primVal1, primVal2, primVal3); break;
    case kPyramid3: build.pyramid3(primVal1, primVal2, primVal3, faceOn); break;
    case kPyramid4: build.pyramid4(primVal1, primVal2, primVal3, faceOn); break;
    default: break;  // DISK, NULL and unknown kinds: an empty mesh
  }
  mesh.makeVertexNormals(hardShadingAngle, false);
  dirtyFlags &= ~static_cast<unsigned>(kMeshStale | kRenderDetail);
  dirtyFlags |= kBoundsStale | kWorldStale | (level == 0 ? 0 : kRenderDetail);
  // The bounds, and with them the gradients, which the stale bounds ask for.
  computeBounds(level);
  // The pivot moves to the middle of the new shape; the object keeps its place.
  movePivotKeepingPlace(transform, bounds, false);
  advanceStamp();
  return 0;
}
