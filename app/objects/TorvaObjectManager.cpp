// The object manager's core: the selection as the windows see it (groups
// opened into their objects), selecting by name, text block and group,
// the refresh after a selection change, moving objects into groups,
// transforms, and deleting the selection with the characters it takes out
// of text blocks.
#include "app/objects/TorvaObjectManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "app/TorvaApp.h"
#include "app/objects/TorvaObjectManagerSupport.h"
#include "app/TorvaOptionsWindow.h"
#include "app/scenemanager/TorvaSceneManager.h"
#include "app/objects/TorvaTextDialog.h"
#include "app/api/VeskNames.h"
#include "app/api/VeskPivots.h"
#include "app/undo/VeskUndo.h"
#include "core/Bounds3.h"
#include "core/Failure.h"
#include "scene/Group.h"
#include "scene/Object.h"
#include "scene/ObjectX.h"
#include "scene/ObjectXStyle.h"
#include "scene/ProfileT.h"
#include "scene/SceneX.h"
#include "scene/TextBlock.h"
#include "scene/TextChar.h"
#include "scene/unionBounds.h"

namespace {

// The snapshot the walk of the selected objects goes through: one for the
// process, taken afresh whenever a walk starts at index 0.
qrArrayClass<SceneMember*> gSelectedWalk;

// Channels closer than this count as equal (degrees for rotations).
constexpr double kChannelTolerance = 0.001;

bool isObjectOrGroup(const SceneMember* m) {
  return m && (m->memberType() == SceneMember::kObject || m->memberType() == SceneMember::kGroup);
}

void addOnce(qrArrayClass<SceneMember*>& list, SceneMember* m) {
  for (int i = 0; i < list.count; ++i)
    if (list.data[i] == m) return;
  list.add(m);
}

// Opens the members one level: objects stay, a group gives its direct
// children (objects and groups) after itself when `keepGroups`, in its
// place otherwise. A member listed twice (a group and one of its children)
// appears once.
qrArrayClass<SceneMember*> expand(const qrArrayClass<SceneMember*>& members, bool keepGroups) {
  qrArrayClass<SceneMember*> out;
  for (int i = 0; i < members.count; ++i) {
    SceneMember* m = members.data[i];
    if (!isObjectOrGroup(m)) continue;
    if (m->memberType() == SceneMember::kObject) {
      addOnce(out, m);
      continue;
    }
    if (keepGroups) addOnce(out, m);
    DAGNode* group = DAGNode::asNode(m);
    for (int c = 0; group && c < group->children(); ++c)
      if (DAGNode* child = group->child(c); isObjectOrGroup(child)) addOnce(out, child);
  }
  return out;
}

void addBlockOnce(qrArrayClass<TextBlock*>& blocks, TextBlock* block) {
  for (int i = 0; i < blocks.count; ++i)
    if (blocks.data[i] == block) return;
  if (block) blocks.add(block);
}

// Takes the character of one object out of its block: the block goes when
// it has no character left; otherwise the block's later objects move down
// one index (their characters' source index with them) and the objects
// that showed this character show none.
void removeCharacter(SceneX* scene, SceneMember* m) {
  ProfileT* glyph = TextBlock::GlyphOf(m);
  TextBlock* block = glyph ? glyph->getTextBlock() : nullptr;
  if (!block) return;
  const int gone = glyph->getCharIndex();
  TorvaTextDialog::CheckForMissingFonts(block, nullptr, false, true);
  if (block->DeleteCharIndex(gone)) {
    scene->deleteMember(block);
    return;
  }
  qrArrayClass<Object*> others;
  block->CollectAllObjects(others);
  for (int i = 0; i < others.count; ++i) {
    ProfileT* other = TextBlock::GlyphOf(others.data[i]);
    if (!other) continue;
    const int index = other->getCharIndex();
    if (index > gone) {
      other->setCharIndex(index - 1);
      if (TextChar* c = block->getChar(index - 1)) --c->origIndex;
    } else if (index == gone) {
      other->setCharIndex(-1);
    }
  }
}

// Bakes the tracks again and evaluates the current frame, when the scene is
// the one the track manager works on.
void recalcTracks(SceneX* scene) {
  TorvaApp* app = GetApp();
  if (!app || app->GetScene() != scene) return;
  app->trackManager.RecalcAllSegments(nullptr);
  app->trackManager.SetFrame(app->trackManager.GetCurrFrame());
}

Group* groupOfNumber(SceneX* scene, int number) {
  if (!scene || number < 1) return nullptr;
  char name[32];
  VeskCreateGroupName(number, name);
  SceneMember* m = scene->memberData(name);
  return m && m->memberType() == SceneMember::kGroup ? dynamic_cast<Group*>(m) : nullptr;
}

}  // namespace

TorvaObjectManager::TorvaObjectManager(TorvaApp& owner) : app(owner) {}
TorvaObjectManager::~TorvaObjectManager() = default;

// ---- Opened lists ----

qrArrayClass<SceneMember*> TorvaObjectManager::GetExpandedGroupObjectListFrom(
    const qrArrayClass<SceneMember*>& members) {
  return expand(members, true);
}

qrArrayClass<SceneMember*> TorvaObjectManager::GetExpandedObjectSceneMemberListFrom(
    const qrArrayClass<SceneMember*>& members) {
  return expand(members, false);
}

qrArrayClass<Object*> TorvaObjectManager::GetExpandedObjectListFrom(const qrArrayClass<SceneMember*>& members) {
  qrArrayClass<SceneMember*> opened = expand(members, false);
  qrArrayClass<Object*> out;
  for (int i = 0; i < opened.count; ++i)
    if (auto* object = dynamic_cast<Object*>(opened.data[i]); object && object->memberType() == SceneMember::kObject)
      out.add(object);
  return out;
}

// ---- Selection queries ----

Object* TorvaObjectManager::GetNextSelectedObject(int* index) {
  if (!index) return nullptr;
  if (*index == 0) gSelectedWalk = expand(objmgr::SelectionOf(app.GetScene()), false);
  for (int i = *index < 0 ? 0 : *index; i < gSelectedWalk.count; ++i) {
    SceneMember* m = gSelectedWalk.data[i];
    if (!m) break;
    if (m->memberType() != SceneMember::kObject) continue;
    *index = i + 1;
    return dynamic_cast<Object*>(m);
  }
  *index = gSelectedWalk.count;
  return nullptr;
}

Object* TorvaObjectManager::GetPrimarySelection() {
  int index = 0;
  return GetNextSelectedObject(&index);
}

int TorvaObjectManager::GetSelectedObjectCount() {
  int index = 0, count = 0;
  while (GetNextSelectedObject(&index)) ++count;
  return count;
}

bool TorvaObjectManager::GetPrimarySelectionName(char* name) {
  Object* primary = GetPrimarySelection();
  if (!name) return primary != nullptr;
  name[0] = 0;
  if (!primary) return false;
  std::snprintf(name, SceneMember::kNameSize, "%s", primary->name());
  return true;
}

int TorvaObjectManager::GetPrimarySelectionGroup() { return GetObjectGroup(GetPrimarySelection()); }

int TorvaObjectManager::GetObjectGroup(Object* object) { return object ? object->getGroupNum() : 0; }

int TorvaObjectManager::GetObjectCount() const {
  SceneX* scene = app.GetScene();
  return scene ? scene->objectCount() : 0;
}

Object* TorvaObjectManager::GetNextObject(int* index) const {
  SceneX* scene = app.GetScene();
  if (!scene || !index || *index < 0 || *index >= scene->objectCount()) return nullptr;
  return dynamic_cast<Object*>(scene->object((*index)++));
}

bool TorvaObjectManager::GetSelectionTransform(Transform& transform) {
  Object* primary = GetPrimarySelection();
  if (!primary) return false;
  transform = primary->localTransform();
  return true;
}

// ---- Selection changes ----

void TorvaObjectManager::ClearSelection() {
  if (SceneX* scene = app.GetScene()) scene->select(nullptr);
  m_PrimaryObject = nullptr;
  m_PrimaryStyle = nullptr;
}

void TorvaObjectManager::SelectAll(bool enabled) {
  ClearSelection();
  SceneX* scene = app.GetScene();
  // The standalone application selects a grouped object's group as a whole.
  const bool wholeGroups = TorvaSceneManager::IsStandaloneApplication();
  for (int i = 0; scene && i < scene->objectCount(); ++i) {
    auto* object = dynamic_cast<Object*>(scene->object(i));
    if (!object || object->isEnabled() != enabled) continue;
    if (app.trackManager.GetLock(object) != 1 || !app.trackManager.IsObjectVisible(object)) continue;
    DAGNode* parent = object->parent();
    if (wholeGroups && parent && parent->memberType() == SceneMember::kGroup)
      scene->selectAddIfNecessary(parent);
    else
      scene->selectAdd(object);
  }
}

bool TorvaObjectManager::SelectObjectByName(char* name, bool toggle) {
  SceneX* scene = app.GetScene();
  auto* object = scene && name ? dynamic_cast<Object*>(scene->object(name)) : nullptr;
  if (!object || app.trackManager.GetLock(object) != 1) return false;
  if (toggle)
    scene->selectToggle(object);
  else if (!object->isSelected())
    scene->select(object);
  else
    scene->selectActive(object);
  return true;
}

bool TorvaObjectManager::SelectTextBlockByName(char* name, bool toggle) {
  SceneX* scene = app.GetScene();
  auto* block = scene && name ? dynamic_cast<TextBlock*>(scene->textBlock(name)) : nullptr;
  if (!block) return false;
  if (!toggle) scene->select(nullptr);
  qrArrayClass<Object*> objects;
  block->CollectAllObjects(objects);
  for (int i = 0; i < objects.count; ++i) {
    if (app.trackManager.GetLock(objects.data[i]) != 1) continue;
    if (toggle)
      scene->selectToggle(objects.data[i]);
    else
      scene->selectAdd(objects.data[i]);
  }
  return true;
}

bool TorvaObjectManager::SelectGroupNum(int number) {
  SceneX* scene = app.GetScene();
  if (!scene) return false;
  Group* group = groupOfNumber(scene, number);
  scene->select(group);
  return group != nullptr;
}

void TorvaObjectManager::SaveSelection() {
  m_SavedSelection.count = 0;
  int index = 0;
  while (Object* object = GetNextSelectedObject(&index)) m_SavedSelection.add(object);
}

void TorvaObjectManager::RestoreSelection() {
  SceneX* scene = app.GetScene();
  if (scene) {
    scene->select(nullptr);
    // Only objects the scene still holds come back: the scene may have
    // lost some since the selection was saved.
    for (int i = 0; i < m_SavedSelection.count; ++i) {
      Object* saved = m_SavedSelection.data[i];
      for (int k = 0; saved && k < scene->objectCount(); ++k)
        if (scene->object(k) == saved) scene->selectAdd(saved);
    }
  }
  ObjectSelectionChanged();
}

void TorvaObjectManager::ObjectSelectionChanged() {
  m_PrimaryStyle = nullptr;
  m_PrimaryObject = GetPrimarySelection();
  if (m_PrimaryObject && std::strcmp(m_PrimaryObject->className(), "ObjectX") == 0)
    m_PrimaryStyle = dynamic_cast<ObjectXStyle*>(m_PrimaryObject->getStyle());

  TorvaOptionsWindow* window = app.optionsWindow;
  if (!window) return;
  window->ObjectTabSelectionChanged();
  window->ExtrudedObjectTabSelectionChanged();
  if (app.materialSelectionChanged) app.materialSelectionChanged();
  const bool same = CheckSameSelectedProfiles();
  if (window->IsMaterialSetUpEnabled() != same) window->SetMaterialSetUpEnabled(same);
}

void TorvaObjectManager::SceneInit() {
  m_SavedSelection.count = 0;
  m_SavedSelection.resize(0);
  m_PrimaryObject = nullptr;
  m_PrimaryStyle = nullptr;
  if (app.optionsWindow) app.optionsWindow->ReloadObjectList();
  ObjectSelectionChanged();
}

void TorvaObjectManager::ProfileChanged() {
  if (m_PrimaryStyle && app.optionsWindow) app.optionsWindow->SetProfileEditorStyle(m_PrimaryStyle);
}

// ---- Groups and transforms ----

void TorvaObjectManager::SetObjectGroup(int number, Object* object, bool undo, bool keepOrigin) {
  SceneX* scene = app.GetScene();
  if (!scene || (!object && !GetPrimarySelection()) || number < 1) return;
  char name[32];
  VeskCreateGroupName(number, name);
  SceneMember* member = scene->memberData(name);
  if (!member) return;
  auto* group = member->memberType() == SceneMember::kGroup ? dynamic_cast<Group*>(member) : nullptr;
  if (!group) throw Failure::memberMissing("group name leads to a member that is no group");

  const int childrenBefore = group->children();
  const bool takesOrigin = childrenBefore == 0 && !keepOrigin;
  // A given object is what moves; without one, the selected objects (a
  // selected group giving its own).
  qrArrayClass<Object*> targets;
  if (object) {
    targets.add(object);
  } else {
    int index = 0;
    while (Object* next = GetNextSelectedObject(&index)) targets.add(next);
  }
  if (undo) {
    // The step keeps the group too when the move gives it a new origin.
    qrArrayClass<SceneMember*> moved;
    for (int i = 0; i < targets.count; ++i) moved.add(targets.data[i]);
    if (takesOrigin) moved.add(group);
    VeskUndoAddGroup(moved);
  }

  const char* rootName = scene->DAGRoot() ? scene->DAGRoot()->name() : nullptr;
  Bounds3 box;
  for (int i = 0; i < targets.count; ++i) {
    Object* target = targets.data[i];
    if (rootName) target->setParent(rootName);
    target->setParent(group->getNameTag());
    unionBounds(box, target->worldBounds(0));
  }
  if (takesOrigin && !box.isNull())
    group->localTransform().setOrigin(
        Vector3((box.minX + box.maxX) / 2, (box.minY + box.maxY) / 2, (box.minZ + box.maxZ) / 2));
}

void TorvaObjectManager::GetGroupTransform(int number, Transform& transform) {
  if (Group* group = groupOfNumber(app.GetScene(), number)) transform = group->localTransform();
}

void TorvaObjectManager::SetGroupTransform(int number, Transform& transform, bool undo) {
  Group* group = groupOfNumber(app.GetScene(), number);
  if (!group) return;
  if (undo) VeskUndoAddModify(group, false);
  Transform& own = group->localTransform();
  own.setTranslation(transform.translation());
  own.setRotation(transform.rotation());
  own.setScale(transform.scale());
}

void TorvaObjectManager::MoveGroupToCenter() {
  Object* primary = GetPrimarySelection();
  DAGNode* parent = primary ? primary->parent() : nullptr;
  // An object in no group has the root as parent: nothing to move then.
  if (parent && parent->memberType() == SceneMember::kGroup)
    if (auto* group = dynamic_cast<Group*>(parent)) VeskMoveGroupToCenter(group, false);
}

namespace {

// One modify step of every animation track and the given members.
void recordModify(TorvaApp& app, const qrArrayClass<SceneMember*>& members) {
  qrArrayClass<SceneMember*> list = app.trackManager.GetAnimTrackListAsSceneMembers();
  for (int i = 0; i < members.count; ++i) list.add(members.data[i]);
  VeskUndoAddModify(list, false);
}

}  // namespace

void TorvaObjectManager::SetTransform(Transform& transform, Object* object) {
  Object* target = object ? object : GetPrimarySelection();
  if (!target) return;
  bool t[3], r[3], s[3];
  bool any = false;
  const Vector3 pivot = VeskGetWorldPivot(target);
  Transform& own = target->localTransform();
  for (int i = 0; i < 3; ++i) {
    t[i] = std::fabs(pivot[i] - transform.translation()[i]) > kChannelTolerance;
    r[i] = std::fabs(own.rotation()[i] - transform.rotation()[i]) > kChannelTolerance;
    s[i] = std::fabs(own.scale()[i] - transform.scale()[i]) > kChannelTolerance;
    any = any || t[i] || r[i] || s[i];
  }
  if (!any) return;

  qrArrayClass<SceneMember*> members;
  if (object)
    members.add(object);
  else
    members = objmgr::SelectionOf(app.GetScene());
  recordModify(app, members);

  if (object) {
    ApplyTransform(object, transform, t, r, s);
    return;
  }
  int index = 0;
  while (Object* next = GetNextSelectedObject(&index)) ApplyTransform(next, transform, t, r, s);
}

void TorvaObjectManager::ApplyTransform(Object* object, Transform& transform, bool* t, bool* r, bool* s) {
  if (!object) return;
  // The chosen axes of the transform's channel over the object's own;
  // true when any axis was chosen.
  auto take = [](const bool* chosen, const Vector3& from, Vector3& into) {
    bool any = false;
    for (int i = 0; chosen && i < 3; ++i) {
      if (!chosen[i]) continue;
      into[i] = from[i];
      any = true;
    }
    return any;
  };
  Transform& own = object->localTransform();
  Vector3 pivot = VeskGetWorldPivot(object);
  Vector3 rotation = own.rotation();
  Vector3 scale = own.scale();
  if (take(t, transform.translation(), pivot)) VeskSetWorldPivot(object, pivot);
  if (take(r, transform.rotation(), rotation)) object->localTransform().setRotation(rotation);
  if (take(s, transform.scale(), scale)) object->localTransform().setScale(scale);
}

void TorvaObjectManager::ResetSelectionTransforms() {
  if (!GetPrimarySelection()) return;
  recordModify(app, objmgr::SelectionOf(app.GetScene()));
  int index = 0;
  while (Object* object = GetNextSelectedObject(&index)) {
    Transform& own = object->localTransform();
    own.setTranslation(Vector3(0, 0, 0));
    own.setRotation(Vector3(0, 0, 0));
    own.setScale(Vector3(1, 1, 1));
  }
}

void TorvaObjectManager::MoveSelectionToCenter(bool keepDepth) {
  if (!GetPrimarySelection()) return;
  recordModify(app, objmgr::SelectionOf(app.GetScene()));
  qrArrayClass<Object*> objects;
  int index = 0;
  while (Object* object = GetNextSelectedObject(&index)) objects.add(object);
  if (objects.count > 0) VeskMoveToCenter(objects, keepDepth);
}

// ---- Deletion ----

int TorvaObjectManager::DeleteSelection(bool ask, bool checkFonts) {
  SceneX* scene = app.GetScene();
  if (!scene || !scene->active()) return 0;
  qrArrayClass<SceneMember*> opened = GetExpandedObjectSceneMemberListFrom(objmgr::SelectionOf(scene));

  if (ask) {
    if (checkFonts) {
      qrArrayClass<TextBlock*> blocks;
      for (int i = 0; i < opened.count; ++i) addBlockOnce(blocks, TextBlock::BlockOf(opened.data[i]));
      for (int i = 0; i < blocks.count; ++i)
        if (!TorvaTextDialog::CheckForMissingFonts(blocks.data[i], nullptr, true, false)) return 0;
    }
    if (!app.trackManager.CheckForTracksWithNoObjects(-1, opened)) return 0;
  }

  // The text blocks go into the step too, so that undo brings back the
  // characters with their objects, and so do the outlines of the touched
  // blocks' objects, which the deletion renumbers and lays out anew.
  qrArrayClass<SceneMember*> step = app.trackManager.GetAnimTrackListAsSceneMembers();
  for (int i = 0; i < opened.count; ++i) step.add(opened.data[i]);
  for (int i = 0; i < scene->textBlockCount(); ++i) step.add(scene->textBlock(i));
  // The block's other objects are laid out anew, and those whose tracks
  // have poses move: undo puts them back.
  qrArrayClass<TextBlock*> touched;
  qrArrayClass<SceneMember*> survivors;
  for (int i = 0; i < opened.count; ++i) addBlockOnce(touched, TextBlock::BlockOf(opened.data[i]));
  for (int b = 0; b < touched.count; ++b) {
    qrArrayClass<Object*> characters;
    touched.data[b]->CollectAllObjects(characters);
    for (int i = 0; i < characters.count; ++i) {
      if (ProfileT* glyph = TextBlock::GlyphOf(characters.data[i])) step.add(glyph);
      const SceneMember* character = characters.data[i];
      if (std::none_of(opened.data, opened.data + opened.count, [&](SceneMember* m) { return m == character; }))
        survivors.add(characters.data[i]);
    }
  }
  VeskUndoAddDelete(step);
  VeskUndoAddChanged(scene, survivors);

  DeleteSelectionFromTextBlocks(scene, checkFonts);
  app.trackManager.DeleteTracksWithNoObjects(ask);
  // The primary object went with the selection.
  ObjectSelectionChanged();
  return 0;
}

bool TorvaObjectManager::DeleteSelectionFromTextBlocks(SceneX* scene, bool) {
  if (!scene) return true;
  qrArrayClass<SceneMember*> listed = expand(objmgr::SelectionOf(scene), true);

  for (int i = 0; i < listed.count; ++i) removeCharacter(scene, listed.data[i]);

  TorvaTrackManager::DeleteObjectsIn(scene, listed);
  recalcTracks(scene);

  qrArrayClass<TextBlock*> blocks;
  for (int i = 0; i < listed.count; ++i) addBlockOnce(blocks, TextBlock::BlockOf(listed.data[i]));

  scene->selectedDelete();

  TorvaApp* current = GetApp();
  if (current && current->GetScene() == scene && blocks.count > 0) {
    for (int i = 0; i < blocks.count; ++i) current->objectManager.ReapplyTextBlockObjects(blocks.data[i], true);
    recalcTracks(scene);
  }
  return true;
}
