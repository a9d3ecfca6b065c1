// Copies of primitives and imported meshes: within a scene, into another
// scene under a copy mode, and onto an existing member of the same name.
#include "core/Registry.h"
#include "scene/MaterialSlotCopy.h"
#include "scene/ObjectP.h"
#include "scene/Scene.h"

namespace {

constexpr int kAssign = MaterialSlotCopy::kAssign;
constexpr int kReplaceRef = MaterialSlotCopy::kReplaceRef;

}  // namespace

// Copies under the given name, with slots naming the same materials. Both stamps start at 1
// whatever the source's were, so the packed mesh taken over counts as belonging to the copied
// mesh.
ObjectP::ObjectP(Scene* scene, const char* name, const ObjectP* source) : Object(scene, name, source) {
  registerObjectPCommands();
  initMaterialLists();
  copyCommonFields(*source);
  // The source's stale bits must come along, since the copied mesh and world arrays are exactly as
  // stale as the originals.
  dirtyFlags = withWorldArrays(source->dirtyFlags | kBoundsStale);
  timeStamp = 1;
  packedMesh = source->packedMesh;
  packedGeomType = source->packedGeomType;
  packedStamp = 1;
  // The slots name the same materials. A copy in another scene names them
  // in its own registry: a reference into the source's registry would not
  // outlive that scene.
  for (bool front : {true, false})
    for (int i = 0; i < kSlots; ++i) {
      const NameTag& slot = source->slots(front).data[i];
      materials(front)->data[i] = scene == source->scene() ? slot : nameInScene(slot.name());
    }
}

ObjectP::ObjectP(Scene* scene, const ObjectP* source, int mode) : Object(scene, source, mode) {
  registerObjectPCommands();
  initMaterialLists();
  copyCommonFields(*source);
  // Unlike the copy by name, this one asks for a new mesh and takes no packed mesh. For a kCustom
  // primitive rebuildContents returns at once, so the mesh copied above stays.
  dirtyFlags = withWorldArrays(source->dirtyFlags | kMeshStale | kBoundsStale);
  timeStamp = 1;
  packedGeomType = 0;
  copyMaterialSlots(*source, mode);
}

SceneMember* ObjectP::copyNamed(Scene* target) const { return new ObjectP(target, name(), this); }

ObjectP& ObjectP::operator=(ObjectP& source) {
  if (&source == this) return *this;
  assign(source);
  copyCommonFields(source);
  dirtyFlags = withWorldArrays(source.dirtyFlags | kBoundsStale);
  // The stamp advances before packedStamp takes it below; the other way round the packed mesh
  // would look older than the mesh it was copied with.
  advanceStamp();
  packedMesh = source.packedMesh;
  packedGeomType = source.packedGeomType;
  packedStamp = timeStamp;
  copyMaterialSlots(source, kAssign);
  return *this;
}

// Differs from operator= in two ways: the slots are copied under kReplaceRef, and the packed mesh,
// its type and its stamp stay as they were.
void ObjectP::replaceRef(ObjectP& source) {
  if (&source == this) return;
  assign(source);
  copyCommonFields(source);
  dirtyFlags = withWorldArrays(source.dirtyFlags | kBoundsStale);
  advanceStamp();
  copyMaterialSlots(source, kReplaceRef);
}

// The world gradients are not copied. The callers here add kBoundsStale, and computing the bounds
// brings the gradients up to date.
void ObjectP::copyCommonFields(const ObjectP& source) {
  filename = source.filename;
  fileType = source.fileType;
  setOrigName(source.origName);
  primitiveType = source.primitiveType;
  primVal1 = source.primVal1;
  primVal2 = source.primVal2;
  primVal3 = source.primVal3;
  for (int i = 0; i < kSlots; ++i) faceOn[i] = source.faceOn[i];
  flatPreview = source.flatPreview;
  flatRender = source.flatRender;
  hardShadingAngle = source.hardShadingAngle;
  mesh = source.mesh;
  worldVertices = source.worldVertices;
  worldNormals = source.worldNormals;
}

NameTag ObjectP::nameInScene(const char* name) { return NameTag(&scene()->memberRegistry(), name); }

void ObjectP::copyMaterialSlots(const ObjectP& source, int mode) {
  // Index 0 is the front list and 1 the back list; both arrays must keep the same order.
  qrArrayClass<NameTag>* const to[2] = {materials(true), materials(false)};
  const qrArrayClass<NameTag>* const from[2] = {&source.slots(true), &source.slots(false)};
  MaterialSlotCopy(scene(), source.scene(), mode).copy(to, from, kSlots);
}
