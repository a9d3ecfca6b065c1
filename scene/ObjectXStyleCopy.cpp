// Copies of extrusion styles into another scene and onto an existing style:
// the bevel profiles and the materials of the slots are settled by the copy
// mode, made anew, overwritten or referred to by name.
#include "scene/MaterialSlotCopy.h"
#include "scene/ObjectXStyle.h"
#include "scene/ProfileCopy.h"
#include "scene/Scene.h"

ObjectXStyle::ObjectXStyle(Scene* target, const ObjectXStyle* source, int mode)
    : SceneMember(target, kObjectStyle, source, mode) {
  registerStyleCommands();
  fillMaterialLists();
  copyValues(*source);
  copyReferences(*source, mode);
}

ObjectXStyle& ObjectXStyle::operator=(const ObjectXStyle& source) {
  overwriteFrom(source, MaterialSlotCopy::kAssign);
  return *this;
}

void ObjectXStyle::replaceRef(const ObjectXStyle& source) { overwriteFrom(source, MaterialSlotCopy::kReplaceRef); }

void ObjectXStyle::overwriteFrom(const ObjectXStyle& source, int mode) {
  if (&source == this) return;
  const unsigned geometry = geometryCounter, profile = profileCounter;
  copyValues(source);
  copyReferences(source, mode);
  // The objects that use this style compare against the counters: they
  // step on, where a copy would start them at 1 again.
  geometryCounter = geometry;
  profileCounter = profile;
  stepBoth();
}

void ObjectXStyle::copyReferences(const ObjectXStyle& source, int mode) {
  static_assert(MaterialSlotCopy::kAssign == ProfileCopy::kAssign, "one code for operator=");
  static_assert(MaterialSlotCopy::kReplaceRef == ProfileCopy::kReplaceRef, "one code for replaceRef");
  const bool copying = mode >= 0;
  for (int side = 0; side < 2; ++side) {
    const NameTag& from = side == 0 ? source.perimProfile : source.holeProfile;
    NameTag& to = side == 0 ? perimProfile : holeProfile;
    if (mode == 5)
      // The same name, in this scene's registry: the source's may go first.
      to = from.registry() == &NameTag::defaultRegistry ? from : nameHere(from.name());
    else if (side == 1 && from == source.perimProfile && ProfileCopy::resolve(from))
      // One profile on both sides is settled once: a second copy of it
      // would part the hole from the perimeter.
      to = perimProfile;
    else if (ProfileCopy::resolve(from))
      to = ProfileCopy::settle(scene(), source.scene(), from, mode);
    else if (copying)
      to = NameTag(&NameTag::defaultRegistry, "unnamed");
    // operator= and replaceRef keep a tag whose source leads nowhere.
  }
  qrArrayClass<NameTag>* const to[2] = {&frontMaterials, &backMaterials};
  const qrArrayClass<NameTag>* const from[2] = {&source.frontMaterials, &source.backMaterials};
  MaterialSlotCopy(scene(), source.scene(), mode, true).copy(to, from, kSlots);
}
