/*
 * Makes or updates members of a scene from a source or prototype, choosing the operation by the
 * member's class word. A static table maps each word to typed operations behind plain function
 * pointers, which both VeskPutMember and VeskGetOrCreateMember look up. VeskCreateNewMember and
 * VeskGetNewMember only settle the name and then go through VeskGetOrCreateMember. Timing stands
 * apart: its values are assigned to the AnimGlobals the scene already has.
 */
#include "app/api/VeskPutMember.h"

#include <cstdio>
#include <cstring>

#include "animation/AnimGlobals.h"
#include "animation/AnimTrack.h"
#include "app/api/VeskNames.h"
#include "materials/ImageFile.h"
#include "materials/ImageMap.h"
#include "materials/MaterialX.h"
#include "scene/CameraX.h"
#include "scene/Group.h"
#include "scene/LightX.h"
#include "scene/ObjectP.h"
#include "scene/ObjectX.h"
#include "scene/ObjectXStyle.h"
#include "scene/ProfileI.h"
#include "scene/ProfileL.h"
#include "scene/ProfileM.h"
#include "scene/ProfileT.h"
#include "scene/SceneX.h"
#include "scene/TextBlock.h"

namespace {

// What the scene API does with one member class, by its class word.
struct KindOps {
  const char* classWord;
  SceneMember* (*copy)(SceneX* target, SceneMember* source, int mode);
  SceneMember* (*named)(SceneX* target, const char* name, SceneMember* source);
  void (*assign)(SceneMember* to, SceneMember* from);
  void (*replace)(SceneMember* to, SceneMember* from);
};

// The casts are unchecked, so the word must be exactly what className() answers for a T, and
// callers of assign and replace must first see that both members are of that class.
template <class T>
KindOps opsOf(const char* word) {
  return {word, [](SceneX* t, SceneMember* s, int mode) -> SceneMember* { return new T(t, static_cast<T*>(s), mode); },
          [](SceneX* t, const char* n, SceneMember* s) -> SceneMember* { return new T(t, n, static_cast<T*>(s)); },
          [](SceneMember* to, SceneMember* from) { *static_cast<T*>(to) = *static_cast<T*>(from); },
          [](SceneMember* to, SceneMember* from) { static_cast<T*>(to)->replaceRef(*static_cast<T*>(from)); }};
}

// Null for a word without a row, which callers take as a class that cannot be made. A new member
// class needs its row here.
const KindOps* opsFor(const char* word) {
  static const KindOps table[] = {
      opsOf<AnimTrack>("AnimTrack"), opsOf<CameraX>("CameraX"),
      opsOf<ImageMap>("ImageMap"),   opsOf<ImageFile>("ImageFile"),
      opsOf<LightX>("LightX"),       opsOf<MaterialX>("MaterialX"),
      opsOf<ObjectX>("ObjectX"),     opsOf<ObjectXStyle>("ObjectXStyle"),
      opsOf<ObjectP>("ObjectP"),     opsOf<ProfileL>("ProfileL"),
      opsOf<ProfileI>("ProfileI"),   opsOf<ProfileM>("ProfileM"),
      opsOf<ProfileT>("ProfileT"),   opsOf<TextBlock>("TextBlock"),
  };
  for (const KindOps& ops : table)
    if (std::strcmp(ops.classWord, word) == 0) return &ops;
  return nullptr;
}

bool isTiming(const SceneMember* m) { return std::strcmp(m->className(), "AnimGlobals") == 0; }

// The destination's own timing member with the source's values.
SceneMember* assignTiming(SceneX* destination, SceneMember* source) {
  auto* to = dynamic_cast<AnimGlobals*>(destination->getAnimGlobals());
  auto* from = dynamic_cast<AnimGlobals*>(source);
  if (!to || !from) return nullptr;
  // Either cast failing leaves the destination untouched; a member put into itself needs no
  // assignment.
  if (to != from) *to = *from;
  return to;
}

// VeskPutMember forces these to ePutKeepExisting: they are never overwritten or duplicated under a
// borne name, but are still copied when the destination lacks them.
bool alwaysKept(const SceneMember* m) {
  return std::strcmp(m->className(), "ProfileL") == 0 || std::strcmp(m->name(), "defaultMtl") == 0 ||
         std::strcmp(m->name(), "defaultObjXStyle") == 0;
}

// strncpy writes no terminator when the name fills the limit, hence the explicit one; out needs
// kMaxName + 1 bytes.
void copyName(char* out, const char* name) {
  std::strncpy(out, name, SceneMember::kMaxName);
  out[SceneMember::kMaxName] = 0;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

SceneMember* VeskGetOrCreateMember(SceneX* scene, SceneMember* prototype, const char* name) {
  if (!scene || !prototype || !name) return nullptr;
  // A borne name wins whatever its class, so the answer may be of another class than the
  // prototype.
  if (RegisteredName* entry = scene->memberRegistry().getThis(name)) return static_cast<SceneMember*>(entry->data);
  // The name is not used for timing, and a group below takes the name but none of the prototype's
  // settings.
  if (isTiming(prototype)) return assignTiming(scene, prototype);
  if (std::strcmp(prototype->className(), "Group") == 0) return new Group(scene, name);
  const KindOps* ops = opsFor(prototype->className());
  return ops ? ops->named(scene, name, prototype) : nullptr;
}

SceneMember* VeskCreateNewMember(SceneX* scene, SceneMember* prototype) {
  if (!scene || !prototype) return nullptr;
  char name[SceneMember::kNameSize + 24];
  copyName(name, prototype->name());
  int at = static_cast<int>(std::strlen(name));
  int i = at;
  while (i > 0 && isDigit(name[i - 1])) --i;
  // Trailing digits are replaced only when at least two characters stand before them: a borne
  // "Light 12" tries "Light 0", "Light 1" and so on, while "A1" tries "A10", "A11".
  if (i > 1) at = i;
  // Leaves room for twelve digits within kMaxName; a long name loses its end only if a number has
  // to be written.
  if (at > SceneMember::kMaxName - 12) at = SceneMember::kMaxName - 12;
  // The first test is of the unaltered name, so a free one is taken as it is.
  for (long long n = 0; scene->memberRegistry().getThis(name); ++n) std::snprintf(name + at, 24, "%lld", n);
  return VeskGetOrCreateMember(scene, prototype, name);
}

SceneMember* VeskGetNewMember(SceneX* scene, SceneMember* prototype) {
  return prototype ? VeskGetOrCreateMember(scene, prototype, prototype->name()) : nullptr;
}

SceneMember* VeskPutMember(SceneX* destination, SceneMember* source, int mode, const char* newName) {
  if (!destination || !source || mode < ePutAssign || mode > ePutNewCopyAlt) return nullptr;
  if (alwaysKept(source)) mode = ePutKeepExisting;
  // Looked up by the source's own name; newName plays no part until the rename at the end.
  SceneMember* existing = destination->memberData(source->name());
  SceneMember* answer = nullptr;
  if (existing && mode == ePutKeepExisting) {
    answer = existing;
  } else if (isTiming(source)) {
    // The destination's own timing takes the values; it keeps its name.
    return assignTiming(destination, source);
  } else if (existing && (mode == ePutAssign || mode == ePutReplace)) {
    // The operations cast without checking, so differing classes must be turned away first.
    if (std::strcmp(existing->className(), source->className()) != 0) return nullptr;
    const KindOps* ops = opsFor(source->className());
    if (!ops) return nullptr;
    if (existing != source) (mode == ePutAssign ? ops->assign : ops->replace)(existing, source);
    answer = existing;
  } else {
    // Reached when the name is free, or in the modes that always copy. The copy constructor gets
    // the mode as well.
    const KindOps* ops = opsFor(source->className());
    if (!ops) return nullptr;
    answer = ops->copy(destination, source, mode);
  }
  // This also renames a member that was already in the destination when that is the answer.
  if (answer && newName) RenameToSomethingUnique(destination, answer, newName);
  return answer;
}
