// Copies of primitives and imported meshes: within a scene, into another
// scene under a copy mode, and onto an existing member of the same name.
#include "core/Registry.h"
#include "scene/ObjectP.h"
#include "scene/Scene.h"

namespace {

constexpr const char* kDefaultMtl = "defaultMtl";

// How the slots of one copy name their materials. -1 and -2 stand for
// operator= and replaceRef, which settle names like modes 0 and 4 but make
// missing materials with modes 0 and 1.
constexpr int kAssign = -1;
constexpr int kReplaceRef = -2;

}  // namespace

ObjectP::ObjectP(Scene* scene, const char* name, const ObjectP* source) : Object(scene, name, source) {
  registerObjectPCommands();
  initMaterialLists();
  copyCommonFields(*source);
  dirtyFlags = source->dirtyFlags | kBoundsStale;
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
  dirtyFlags = source->dirtyFlags | kMeshStale | kBoundsStale;
  timeStamp = 1;
  packedGeomType = 0;
  copyMaterialSlots(*source, mode);
}

SceneMember* ObjectP::copyNamed(Scene* target) const { return new ObjectP(target, name(), this); }

ObjectP& ObjectP::operator=(ObjectP& source) {
  if (&source == this) return *this;
  assign(source);
  copyCommonFields(source);
  dirtyFlags = source.dirtyFlags | kBoundsStale;
  advanceStamp();
  packedMesh = source.packedMesh;
  packedGeomType = source.packedGeomType;
  packedStamp = timeStamp;
  copyMaterialSlots(source, kAssign);
  return *this;
}

void ObjectP::replaceRef(ObjectP& source) {
  if (&source == this) return;
  assign(source);
  copyCommonFields(source);
  dirtyFlags = source.dirtyFlags | kBoundsStale;
  advanceStamp();
  copyMaterialSlots(source, kReplaceRef);
}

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
  // Slots naming one material share one copy of it: a copy made for an
  // earlier slot serves the later ones.
  struct Made {
    SceneMember* from;
    NameTag to;
  };
  qrArrayClass<Made> made;
  for (bool front : {true, false}) {
    const qrArrayClass<NameTag>& from = source.slots(front);
    for (int i = 0; i < kSlots && i < from.count; ++i) {
      auto* material = static_cast<SceneMember*>(from.data[i].data());
      int k = 0;
      while (k < made.count && made.data[k].from != material) ++k;
      if (material && k < made.count) {
        materials(front)->data[i] = made.data[k].to;
        continue;
      }
      bool created = false;
      materials(front)->data[i] = copiedSlot(from.data[i], source.scene(), mode, &created);
      if (created) made.add(Made{material, materials(front)->data[i]});
    }
  }
}

NameTag ObjectP::copiedSlot(const NameTag& sourceSlot, Scene* sourceScene, int mode, bool* created) {
  Scene* d = scene();
  const char* name = sourceSlot.name();
  // The same name in this scene; the source's own reference would lead into
  // the other scene's registry.
  if (mode == 5) return nameInScene(name);
  auto* member = static_cast<SceneMember*>(sourceSlot.data());
  if (!member || member->memberType() != SceneMember::kMaterial) return nameInScene(kDefaultMtl);
  SurfaceMaterial* material = SurfaceMaterial::of(member);
  RegisteredName* entry = d->memberRegistry().getThis(name);
  if (mode == 2 || !entry) {
    // A material class that cannot copy itself is referred to by name.
    if (!material) return nameInScene(name);
    const int copyMode = mode == kReplaceRef ? 1 : mode == kAssign ? 0 : mode;
    SceneMember* copy = material->copyInto(d, copyMode);
    *created = copy != nullptr;
    return nameInScene(copy ? copy->name() : name);
  }
  if (mode != 0 && mode != kAssign) return nameInScene(name);
  if (d == sourceScene) return sourceSlot;
  // Mode 0 puts the source material's settings onto the material of that
  // name here. A name that is only referred to here has no material to take
  // them: the slot just names it.
  SurfaceMaterial* existing = SurfaceMaterial::of(entry->data);
  if (existing && material && existing != material) existing->takeSettingsOf(*material);
  return nameInScene(name);
}
