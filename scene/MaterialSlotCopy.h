// MaterialSlotCopy: how the material slots of a copied member name their
// materials in the target scene, shared by objects and extrusion styles.
//
// Under the member copy modes 0 to 5 a slot names the same name here, a new
// copy of the material, or a material here that takes the source's settings;
// kAssign and kReplaceRef stand for operator= and replaceRef, which settle
// names like modes 0 and 4 but make missing materials with modes 0 and 1.
#pragma once

#include "core/NameTag.h"
#include "core/qrArrayClass.h"

class Scene;

class MaterialSlotCopy {
 public:
  static constexpr int kAssign = -1;
  static constexpr int kReplaceRef = -2;

  // target: the scene the slots are in. shareDefault: in mode 2 a
  // "defaultMtl" that the target holds is referred to, not copied.
  MaterialSlotCopy(Scene* into, Scene* from, int copyMode, bool shareTargetDefault = false)
      : target(into), source(from), mode(copyMode), shareDefault(shareTargetDefault) {}

  // Slots 0 .. count - 1 of `to` (the lists already hold them) made from
  // the same slots of `from`. Slots naming one material share one copy.
  void copy(qrArrayClass<NameTag>* const to[2], const qrArrayClass<NameTag>* const from[2], int count);
  // One slot; created: a new material was made for it.
  NameTag slot(const NameTag& sourceSlot, bool* created);

 private:
  NameTag nameHere(const char* name);

  Scene* target;
  Scene* source;
  int mode;
  bool shareDefault;
};
