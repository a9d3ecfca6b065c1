// Copies of extruded objects: within a scene under a new name, into a scene
// under a copy mode, and onto an existing object (operator=, replaceRef).
// The face profile and the style are settled by the mode: copied anew,
// overwritten or referred to by name.
#include <cstring>

#include "core/Registry.h"
#include "scene/ObjectX.h"
#include "scene/ObjectXStyle.h"
#include "scene/Profile.h"
#include "scene/ProfileCopy.h"
#include "scene/ProfileT.h"
#include "scene/Scene.h"
#include "scene/TextBlock.h"
#include "scene/TextChar.h"

namespace {

constexpr const char* kUnnamed = "unnamed";

NameTag nameIn(Scene* scene, const char* name) { return NameTag(&scene->memberRegistry(), name); }

bool heldIn(Scene* scene, const char* name) { return scene->memberRegistry().getThis(name) != nullptr; }

// The member that holds a name in a scene, when it is a style.
ObjectXStyle* styleNamed(Scene* scene, const char* name) {
  RegisteredName* entry = scene->memberRegistry().getThis(name);
  auto* member = entry ? static_cast<SceneMember*>(entry->data) : nullptr;
  return member && member->memberType() == SceneMember::kObjectStyle ? dynamic_cast<ObjectXStyle*>(member) : nullptr;
}

// Whether the scene holds a text outline of that name that none of its
// extruded objects has as its face.
bool outlineOfNoObject(Scene* scene, const char* name) {
  RegisteredName* entry = scene->memberRegistry().getThis(name);
  auto* outline = entry ? dynamic_cast<ProfileT*>(static_cast<SceneMember*>(entry->data)) : nullptr;
  if (!outline) return false;
  for (int i = 0; i < scene->objectCount(); ++i) {
    auto* object = dynamic_cast<ObjectX*>(scene->object(i));
    if (object && object->getFaceProfile() == outline) return false;
  }
  return true;
}

NameTag profileCopy(Scene* target, const Profile* from, int mode) {
  Profile* copy = ProfileCopy::copyInto(target, from, mode);
  return copy ? copy->getNameTag() : nameIn(target, from->name());
}

// A new style made from `from` under a name no member of the target holds,
// its references settled as a mode-0 copy settles them. (Making it by the
// mode-0 copy and renaming it afterwards would take the name's entry from
// the style that holds it, and that style would follow the rename.)
NameTag styleUnderNewName(Scene* target, const ObjectXStyle* from) {
  char name[SceneMember::kNameSize];
  std::strncpy(name, from->name(), SceneMember::kMaxName);
  name[SceneMember::kMaxName] = 0;
  target->getNextUniqueName(name);
  auto* copy = new ObjectXStyle(target, name, ObjectXStyle::kAllParts);
  *copy = *from;
  return copy->getNameTag();
}

}  // namespace

ObjectX::ObjectX(Scene* scene, const char* name, const ObjectX* source)
    : Object(scene, name, source),
      // A copy in another scene (copyNamed) names the same members in its own registry.
      face(scene == source->scene() ? source->face : nameIn(scene, source->face.name())),
      style(scene == source->scene() ? source->style : nameIn(scene, source->style.name())) {
  registerObjectXCommands();
  copySettings(*source);
  capMesh = source->capMesh;
  mesh = source->mesh;
  packedMesh = source->packedMesh;
  packedGeomType = source->packedGeomType;
  dirtyFlags = withWorldArrays(source->dirtyFlags | kBoundsStale);
  timeStamp = 1;
  packedStamp = 1;
}

ObjectX::ObjectX(Scene* target, const ObjectX* source, int mode)
    : Object(target, source, mode), face(nameIn(target, kUnnamed)), style(nameIn(target, kUnnamed)) {
  registerObjectXCommands();
  face = settleFace(*source, mode);
  style = settleStyle(*source, mode);
  copySettings(*source);
  packedGeomType = 0;
  dirtyFlags = withWorldArrays(kMeshStale);
  timeStamp = 1;
  joinTextBlock(*source);
}

SceneMember* ObjectX::copyNamed(Scene* target) const { return new ObjectX(target, name(), this); }

void ObjectX::copySettings(const ObjectX& source) {
  meshingOn = source.meshingOn;
  draftTileResolution = source.draftTileResolution;
  bestTileResolution = source.bestTileResolution;
  draftEdgeMeshing = source.draftEdgeMeshing;
  bestEdgeMeshing = source.bestEdgeMeshing;
  flatPreview = source.flatPreview;
  flatRender = source.flatRender;
  mitreFan = source.mitreFan;
  faceStamp = styleGeomStamp = styleProfileStamp = perimProfileStamp = holeProfileStamp = 0;
}

NameTag ObjectX::settleFace(const ObjectX& source, int mode) {
  if (mode == 5) return nameIn(scene(), source.face.name());
  Profile* from = source.getFaceProfile();
  if (!from) return nameIn(scene(), kUnnamed);
  if (mode == 2 || mode == 3 || !heldIn(scene(), from->name())) return profileCopy(scene(), from, mode);
  if (mode == 0) return ProfileCopy::settle(scene(), source.scene(), source.face, 0);
  // Modes 1 and 4 refer to a present profile by name, but a text
  // character's outline is its own: it is copied, under a name free in both
  // scenes, given to the source's outline first. A present outline that no
  // object shows (the one a deleted character left behind) is taken back
  // by a replacing copy instead.
  if (!dynamic_cast<ProfileT*>(from)) return nameIn(scene(), from->name());
  if (mode == 4 && outlineOfNoObject(scene(), from->name())) return nameIn(scene(), from->name());
  char name[kNameSize];
  std::strncpy(name, from->name(), kMaxName);
  name[kMaxName] = 0;
  if (scene()->memberRegistry().isDefined(name, false)) scene()->getNextUniqueName(name);
  if (from->scene()->memberRegistry().isDefined(name, false)) from->scene()->getNextUniqueName(name);
  from->rename(name);
  // Within one scene a mode-4 copy would take the renamed source's own
  // name entry: it gets a name of its own instead.
  return profileCopy(scene(), from, mode == 4 && scene() == source.scene() ? 1 : mode);
}

NameTag ObjectX::settleStyle(const ObjectX& source, int mode) {
  if (mode == 5) return nameIn(scene(), source.style.name());
  ObjectXStyle* from = source.getExtrusionStyle();
  // operator= and replaceRef keep a tag whose source leads nowhere.
  if (!from) return mode < 0 ? style : nameIn(scene(), kUnnamed);
  if (!heldIn(scene(), from->name()))
    return (new ObjectXStyle(scene(), from, mode == ProfileCopy::kReplaceRef ? 1 : 0))->getNameTag();
  if (mode == 2) return styleUnderNewName(scene(), from);
  if (mode != 0 && mode != ProfileCopy::kAssign) return nameIn(scene(), from->name());
  if (scene() == source.scene()) return source.style;
  if (ObjectXStyle* here = styleNamed(scene(), from->name())) {
    *here = *from;
    return here->getNameTag();
  }
  return styleUnderNewName(scene(), from);
}

void ObjectX::joinTextBlock(const ObjectX& source) {
  // A text object: its face is a text character's outline.
  auto* from = dynamic_cast<ProfileT*>(source.getFaceProfile());
  auto* to = dynamic_cast<ProfileT*>(getFaceProfile());
  if (!from || !to || to == from) return;
  TextBlock* block = from->getTextBlock();
  if (source.scene() == scene()) {
    // The copy shows a character of its own, appended to the block.
    const TextChar* c = source.textCharacter();
    if (!block || !c) return;
    block->AddChar(new TextChar(*c));
    to->setCharIndex(block->charCount() - 1);
    return;
  }
  if (block && to->getTextBlock()) to->setCharIndex(from->getCharIndex());
}

ObjectX& ObjectX::operator=(ObjectX& source) {
  overwriteFrom(source, ProfileCopy::kAssign);
  return *this;
}

void ObjectX::replaceRef(ObjectX& source) { overwriteFrom(source, ProfileCopy::kReplaceRef); }

// The packed drawing copy stays: the preview compares its stamp.
void ObjectX::overwriteFrom(ObjectX& source, int mode) {
  if (&source == this) return;
  assign(source);
  dirtyFlags = withWorldArrays(source.dirtyFlags | kBoundsStale);
  if (ProfileCopy::resolve(source.face)) face = ProfileCopy::settle(scene(), source.scene(), source.face, mode);
  style = settleStyle(source, mode);
  copySettings(source);
  capMesh = source.capMesh;
  mesh = source.mesh;
  advanceStamp();
}
