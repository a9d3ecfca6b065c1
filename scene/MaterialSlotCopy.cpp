#include "scene/MaterialSlotCopy.h"

#include <cstring>

#include "core/Registry.h"
#include "scene/Scene.h"
#include "scene/SceneMember.h"
#include "scene/SurfaceMaterial.h"

namespace {

constexpr const char* kDefaultMtl = "defaultMtl";

}  // namespace

NameTag MaterialSlotCopy::nameHere(const char* name) { return NameTag(&target->memberRegistry(), name); }

void MaterialSlotCopy::copy(qrArrayClass<NameTag>* const to[2], const qrArrayClass<NameTag>* const from[2], int count) {
  // Slots naming one material share one copy of it: a copy made for an
  // earlier slot serves the later ones.
  struct Made {
    SceneMember* from;
    NameTag to;
  };
  qrArrayClass<Made> made;
  for (int side = 0; side < 2; ++side) {
    for (int i = 0; i < count && i < from[side]->count && i < to[side]->count; ++i) {
      auto* material = static_cast<SceneMember*>(from[side]->data[i].data());
      int k = 0;
      while (k < made.count && made.data[k].from != material) ++k;
      if (material && k < made.count) {
        to[side]->data[i] = made.data[k].to;
        continue;
      }
      bool created = false;
      to[side]->data[i] = slot(from[side]->data[i], &created);
      if (created) made.add(Made{material, to[side]->data[i]});
    }
  }
}

NameTag MaterialSlotCopy::slot(const NameTag& sourceSlot, bool* created) {
  Scene* d = target;
  const char* name = sourceSlot.name();
  // The same name in this scene; the source's own reference would lead into
  // the other scene's registry.
  if (mode == 5) return nameHere(name);
  auto* member = static_cast<SceneMember*>(sourceSlot.data());
  if (!member || member->memberType() != SceneMember::kMaterial) return nameHere(kDefaultMtl);
  SurfaceMaterial* material = SurfaceMaterial::of(member);
  RegisteredName* entry = d->memberRegistry().getThis(name);
  const bool sharedDefault = shareDefault && entry && entry->data && std::strcmp(name, kDefaultMtl) == 0;
  if ((mode == 2 && !sharedDefault) || !entry) {
    // A material class that cannot copy itself is referred to by name.
    if (!material) return nameHere(name);
    const int copyMode = mode == kReplaceRef ? 1 : mode == kAssign ? 0 : mode;
    SceneMember* copy = material->copyInto(d, copyMode);
    *created = copy != nullptr;
    return nameHere(copy ? copy->name() : name);
  }
  if (mode != 0 && mode != kAssign) return nameHere(name);
  if (d == source) return sourceSlot;
  // Mode 0 puts the source material's settings onto the material of that
  // name here. A name that is only referred to here has no material to take
  // them: the slot just names it.
  SurfaceMaterial* existing = SurfaceMaterial::of(entry->data);
  if (existing && material && existing != material) existing->takeSettingsOf(*material);
  return nameHere(name);
}
