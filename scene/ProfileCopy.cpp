/*
 * Decides what a copied reference leads to in the target scene: the same reference, a name already
 * there, an overwritten member or a fresh copy. settle resolves the reference first, then branches
 * on the mode, using copyInto for new members and assign for one already there; both depend on the
 * concrete class.
 */
#include "scene/ProfileCopy.h"

#include <cstring>

#include "core/Registry.h"
#include "scene/ProfileI.h"
#include "scene/ProfileL.h"
#include "scene/ProfileM.h"
#include "scene/ProfileT.h"
#include "scene/Scene.h"

Profile* ProfileCopy::copyInto(Scene* target, const Profile* source, int mode) {
  const char* kind = source->className();
  if (std::strcmp(kind, "ProfileI") == 0) return new ProfileI(target, static_cast<const ProfileI*>(source), mode);
  if (std::strcmp(kind, "ProfileM") == 0) return new ProfileM(target, static_cast<const ProfileM*>(source), mode);
  if (std::strcmp(kind, "ProfileL") == 0) return new ProfileL(target, static_cast<const ProfileL*>(source), mode);
  // Tested by cast and not by name, so a class derived from ProfileT is copied as a ProfileT too.
  if (auto* text = dynamic_cast<const ProfileT*>(source)) return new ProfileT(target, text, mode);
  return nullptr;
}

bool ProfileCopy::assign(Profile* to, const Profile* from) {
  // Equal class names are what permit the unchecked casts of from below.
  if (std::strcmp(to->className(), from->className()) != 0) return false;
  if (auto* i = dynamic_cast<ProfileI*>(to)) *i = *static_cast<const ProfileI*>(from);
  if (auto* m = dynamic_cast<ProfileM*>(to)) *m = *static_cast<const ProfileM*>(from);
  if (auto* l = dynamic_cast<ProfileL*>(to)) *l = *static_cast<const ProfileL*>(from);
  if (auto* t = dynamic_cast<ProfileT*>(to)) *t = *static_cast<const ProfileT*>(from);
  return true;
}

Profile* ProfileCopy::resolve(const NameTag& ref) {
  auto* member = static_cast<SceneMember*>(ref.data());
  return member && member->memberType() == SceneMember::kProfile ? dynamic_cast<Profile*>(member) : nullptr;
}

NameTag ProfileCopy::settle(Scene* target, Scene* source, const NameTag& ref, int mode) {
  if (mode == 5) return ref;
  Profile* from = resolve(ref);
  if (!from) return ref;
  const char* name = from->name();
  RegisteredName* entry = target->memberRegistry().getThis(name);
  // A name that only references hold has no member to overwrite.
  auto* here = entry ? static_cast<SceneMember*>(entry->data) : nullptr;
  auto copied = [&](int copyMode) {
    // A class that copyInto does not know leaves a reference by name.
    Profile* copy = copyInto(target, from, copyMode);
    return copy ? copy->getNameTag() : NameTag(&target->memberRegistry(), name);
  };
  if (mode == 2) return copied(2);
  // A registered name is kept even when no member stands behind it.
  if (mode == kReplaceRef) return entry ? NameTag(&target->memberRegistry(), name) : copied(1);
  if (mode != 0 && mode != kAssign) return entry ? NameTag(&target->memberRegistry(), name) : copied(mode);
  if (!here) return copied(0);
  if (target == source) return ref;
  auto* profileHere = here->memberType() == SceneMember::kProfile ? dynamic_cast<Profile*>(here) : nullptr;
  // Overwriting in place keeps the member that other references in the target already lead to. A
  // member of another class is left alone and a copy is made below.
  if (profileHere && profileHere != from && assign(profileHere, from)) return profileHere->getNameTag();
  if (profileHere == from) return profileHere->getNameTag();
  return copied(0);
}
