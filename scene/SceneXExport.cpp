// The export services: reducing a copy of a scene to a set of objects and
// writing what they need, the centre of a set of objects, and keeping image
// files and host-layer maps consistent.
#include <cstdio>
#include <cstring>

#include "core/CommandIO.h"
#include "scene/Object.h"
#include "scene/SceneX.h"
#include "scene/unionBounds.h"

namespace {

bool isObjectX(SceneMember* m) { return m && std::strcmp(m->className(), "ObjectX") == 0; }

// Lists the style of an ObjectX member once. Styles are compared by name rather than by pointer,
// and null members, other classes and objects without a style add nothing.
void addStyleOf(SceneMember* m, qrArrayClass<SceneMember*>& out) {
  Object* object = isObjectX(m) ? dynamic_cast<Object*>(m) : nullptr;
  SceneMember* style = object ? object->getStyle() : nullptr;
  if (!style) return;
  for (int i = 0; i < out.count; ++i)
    if (std::strcmp(out.data[i]->name(), style->name()) == 0) return;
  out.add(style);
}

}  // namespace

// The result is the middle of the joint box, not an average of the objects' centres: extents of 0
// to 2 and 0 to 10 in x give 5, not 3. Null entries and whitespace characters don't count. If
// nothing is left, the result is zero and box receives a null box.
Vector3 SceneX::objectCenter(qrArrayClass<Object*>& list, Bounds3* box) {
  Bounds3 all;
  for (int i = 0; i < list.count; ++i)
    if (list.data[i] && !list.data[i]->isWhitespaceCharacter()) unionBounds(all, list.data[i]->worldBounds(0));
  if (box) *box = all;
  if (all.isNull()) return Vector3::zero();
  return Vector3((all.minX + all.maxX) / 2, (all.minY + all.maxY) / 2, (all.minZ + all.maxZ) / 2);
}

// Objects are matched to keep by name, so keep may hold the objects of another scene that this one
// copies. An empty keep deletes every object.
void SceneX::prepareForExport(qrArrayClass<Object*> keep) {
  qrArrayClass<SceneMember*> pass(objects);
  for (int i = pass.count - 1; i >= 0; --i) {
    SceneMember* m = pass.data[i];
    if (indexByName(objects, m->name()) < 0) continue;  // gone with an earlier one
    bool kept = false;
    for (int k = 0; k < keep.count && !kept; ++k)
      kept = keep.data[k] && std::strcmp(keep.data[k]->name(), m->name()) == 0;
    if (kept) continue;
    if (Object* object = dynamic_cast<Object*>(m)) object->leaveTextBlock();
    deleteMember(m);
  }
  // With mask 1 the remaining objects are what keeps styles, materials, images and profiles alive,
  // besides locked members and defaultBGImageMap. The second call then settles the used flags
  // afresh for what survived.
  deleteUnusedMembers(1);
  determineUsedMembers(1);
}

// Passing true makes saveList go by the saved flag instead of used, unless saveAll is set. The
// lists keep the relative order they have in saveState.
int SceneX::saveStateForObjectExport(CommandIO& io) const {
  for (const qrArrayClass<SceneMember*>* list :
       {&imageFiles, &imageMaps, &materials, &textBlocks, &objectStyles, &objects, &profiles})
    saveList(io, *list, true);
  return 0;
}

// The out list is emptied first, so it must not be the same array as list. A group contributes its
// direct children only; groups nested inside it are not opened.
void SceneX::getObjectXStyleList(qrArrayClass<SceneMember*>& list, qrArrayClass<SceneMember*>& out) {
  out.count = 0;
  for (int i = 0; i < list.count; ++i) {
    SceneMember* m = list.data[i];
    addStyleOf(m, out);
    if (m && m->memberType() == SceneMember::kGroup) {
      DAGNode* group = DAGNode::asNode(m);
      for (int c = 0; group && c < group->children(); ++c) addStyleOf(group->child(c), out);
    }
  }
}

int SceneX::checkImageFiles(MaterialServices::LocateFn locate, bool* changed, bool ask, qrArrayClass<SceneMember*>*) {
  if (changed) *changed = false;
  MaterialServices* services = MaterialServices::installed();
  if (!services) return 0;

  // Duplicates: every map of a later file that names the same file as an
  // earlier one is pointed at the earlier one, and the later one goes.
  qrArrayClass<char> duplicate;
  // The flags run parallel to imageFiles, so no file may be deleted until all pairs have been
  // compared.
  duplicate.expandTo(imageFiles.count);
  for (int i = 0; i < duplicate.count; ++i) duplicate.data[i] = 0;
  for (int i = 0; i < imageFiles.count; ++i) {
    if (duplicate.data[i]) continue;
    for (int j = imageFiles.count - 1; j > i; --j) {
      if (duplicate.data[j] || !services->sameFile(imageFiles.data[i], imageFiles.data[j])) continue;
      for (int m = 0; m < imageMaps.count; ++m)
        if (services->getImageFile(imageMaps.data[m]) == imageFiles.data[j])
          services->setImageFile(imageMaps.data[m], imageFiles.data[i]->name());
      duplicate.data[j] = 1;
    }
  }
  // Going from the last index down keeps the remaining flags in step: a file leaving the list can
  // shift only entries already dealt with.
  for (int j = duplicate.count - 1; j >= 0; --j)
    if (duplicate.data[j]) delete imageFiles.data[j];

  int result = 0;
  bool askThis = ask;
  for (int i = 0; i < imageFiles.count; ++i) {
    if (services->checkValid(imageFiles.data[i], locate, changed, askThis) != 0) {
      // The user cancelled the search: the rest are checked without asking.
      askThis = false;
      result = -1;
    }
  }
  return result;
}

bool SceneX::usesExternalMapIndex(int i) {
  MaterialServices* services = MaterialServices::installed();
  if (!services) return false;
  for (int m = 0; m < materials.count; ++m)
    if (services->usesExternalMapIndex(materials.data[m], i)) return true;
  return false;
}

void SceneX::createExternalMapImageMap(int i) {
  char mapName[SceneMember::kNameSize];
  // Index 3 gives "|ExtMap3". An existing member of that name is left as it is.
  std::snprintf(mapName, sizeof mapName, "%s%d", "|ExtMap", i);
  if (memberData(mapName)) return;
  if (MaterialServices* services = MaterialServices::installed()) services->makeExternalMap(this, mapName);
}
