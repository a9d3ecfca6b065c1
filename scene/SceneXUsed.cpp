// The walks over the members' used flags: what a scene write keeps, what a
// purge deletes and whether a member is still needed.
#include <cstring>

#include "scene/SceneX.h"

namespace {

bool contains(const qrArrayClass<SceneMember*>& list, const SceneMember* m) {
  for (int i = 0; i < list.count; ++i)
    if (list.data[i] == m) return true;
  return false;
}

void markAll(const qrArrayClass<SceneMember*>& list) {
  for (int i = 0; i < list.count; ++i) list.data[i]->determineUsed();
}

void setSavedAndUsed(const qrArrayClass<SceneMember*>& list, bool b) {
  for (int i = 0; i < list.count; ++i) {
    list.data[i]->setSaved(b);
    list.data[i]->used = b;
  }
}

}  // namespace

void SceneX::clearUsedFlags() {
  qrArrayClass<qrArrayClass<SceneMember*>*> lists;
  flagOrder(lists);
  for (int l = 0; l < lists.count; ++l)
    for (int i = 0; i < lists.data[l]->count; ++i) lists.data[l]->data[i]->used = false;
}

void SceneX::setLockedMembersAsUsed() {
  qrArrayClass<qrArrayClass<SceneMember*>*> lists;
  flagOrder(lists);
  for (int l = 0; l < lists.count; ++l)
    for (int i = 0; i < lists.data[l]->count; ++i)
      if (lists.data[l]->data[i]->locked) lists.data[l]->data[i]->determineUsed();
}

void SceneX::setSavedFlags(bool b) {
  qrArrayClass<qrArrayClass<SceneMember*>*> lists;
  flagOrder(lists);
  for (int l = 0; l < lists.count; ++l)
    for (int i = 0; i < lists.data[l]->count; ++i) lists.data[l]->data[i]->used = b;
}

void SceneX::determineUsedMembers(int mask) {
  clearUsedFlags();
  if (mask & 1) {
    markAll(objects);
    markAll(profiles);
    markAll(animTracks);
    markAll(textBlocks);
  }
  markAll(groups);
  markAll(cameras);
  markAll(lights);
  // Nothing refers to a gradient and no purge deletes one: each is kept.
  markAll(gradients);
  if (SceneMember* m = material("defaultMtl")) m->determineUsed();
  if (SceneMember* m = objectStyle("defaultObjXStyle")) m->determineUsed();
  if (SceneMember* m = imageMap("defaultBGImageMap")) m->determineUsed();
}

void SceneX::deleteUnusedMembers(int mask) {
  clearUsedFlags();
  setLockedMembersAsUsed();
  // The project's background picture: no material refers to it.
  if (SceneMember* m = imageMap("defaultBGImageMap")) m->determineUsed();
  if (mask & 4) markAll(materials);
  if (mask & 2) markAll(objectStyles);
  if (mask & 1) markAll(objects);
  // The flags are settled before anything goes. Each list is walked on a
  // copy, and an entry that an earlier deletion already took away is skipped.
  for (qrArrayClass<SceneMember*>* list : {&objects, &objectStyles, &materials, &imageFiles, &imageMaps, &profiles}) {
    qrArrayClass<SceneMember*> pass(*list);
    for (int i = pass.count - 1; i >= 0; --i) {
      SceneMember* m = pass.data[i];
      if (!contains(*list, m) || m->used || m->memberType() == SceneMember::kGradient) continue;
      delete m;
    }
  }
}

bool SceneX::isDependent(SceneMember* m) {
  clearUsedFlags();
  setLockedMembersAsUsed();
  switch (m->memberType()) {
    case SceneMember::kAnimTrack:
    case SceneMember::kCamera:
    case SceneMember::kGroup:
    case SceneMember::kLight:
    case SceneMember::kTextBlock:
    case SceneMember::kObject: return true;
    case SceneMember::kObjectStyle: markAll(objects); return m->used;
    case SceneMember::kMaterial:
    case SceneMember::kProfile:
      markAll(objects);
      markAll(objectStyles);
      return m->used;
    case SceneMember::kImageMap:
    case SceneMember::kImageFile: markAll(materials); return m->used;
    default: return false;
  }
}

void SceneX::setObjectSavedFlags(bool b) { setSavedAndUsed(objects, b); }

void SceneX::setTrackSavedFlags(bool b) { setSavedAndUsed(animTracks, b); }

void SceneX::setTextSavedFlags(bool b) { setSavedAndUsed(textBlocks, b); }
