/*
 * Keeps a scene's members in one list per kind and in a registry by name, and governs their
 * lifetime. A member's constructor and destructor call add and remove, where listOf turns the kind
 * into a list, so code that makes or deletes members leaves the lists alone. Typed lookups by name
 * go through ofKind and memberData. Parents named too early wait in pendingParents until
 * resolvePendingParents attaches their nodes. Order matters in copying and teardown: members are
 * copied before their parent links are set, and the root and the registry outlast the listed
 * members.
 */
#include "scene/SceneX.h"

#include <climits>
#include <cstdio>
#include <cstring>

#include "core/Failure.h"
#include "scene/DAGNode.h"
#include "scene/Profile.h"
#include "scene/Root.h"
#include "scene/TimingMember.h"
#include "scene/UndoX.h"

namespace {

constexpr char kRootName[] = "root";

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

SceneX::SceneX() : SceneX("scene") {}

SceneX::SceneX(const char* sceneName) {
  for (qrArrayClass<SceneMember*>* list :
       {&selection, &cameras, &objects, &lights, &profiles, &materials, &groups, &imageMaps, &imageFiles, &objectStyles,
        &animTracks, &textBlocks, &gradients})
    list->step = 10;
  registerSceneCommands();
  animGlobals = TimingMember::make(this);
  setName(sceneName);
  // The root registers its name in members and gets no list place, because listOf knows no kRoot.
  root = new Root(this);
}

// The delegated constructor finishes first, so the root exists before any node is copied, and the
// destructor still runs if copying throws.
SceneX::SceneX(const char* sceneName, SceneX* source) : SceneX(sceneName) { copyMembersOf(source); }

void SceneX::copyMembersOf(SceneX* source) {
  for (qrArrayClass<SceneMember*>* list :
       {&source->imageFiles, &source->imageMaps, &source->materials, &source->profiles, &source->objectStyles,
        &source->groups, &source->cameras, &source->lights, &source->objects, &source->animTracks, &source->textBlocks,
        &source->gradients})
    for (int i = 0; i < list->count; ++i) list->data[i]->copyNamed(this);
  // Then each copied node goes where its source hangs, with its local
  // transform as it is: the copy is placed exactly like the source, also
  // inside nested groups.
  for (qrArrayClass<SceneMember*>* list : {&source->groups, &source->cameras, &source->lights, &source->objects}) {
    // This needs a second pass because a nested group can be listed before its parent. Nodes
    // directly under the source's root are skipped, and the others find their copy and its new
    // parent by name in this scene's registry.
    for (int i = 0; i < list->count; ++i) {
      DAGNode* from = DAGNode::asNode(list->data[i]);
      DAGNode* copy = DAGNode::asNode(memberData(list->data[i]->name()));
      if (!from || !copy || std::strcmp(from->getParentTag().name(), kRootName) == 0) continue;
      try {
        copy->attachTo(NameTag(&members, from->getParentTag().name()));
      } catch (const Failure&) {
        // A parent of a class the copy skips: the copy stays under the root.
      }
    }
  }
}

SceneX::~SceneX() {
  // Nothing stays selected: each member deleted would otherwise look for
  // itself in the selection.
  selection.count = 0;
  // Objects go to the root first, so that deleting groups moves none of them.
  for (int i = 0; i < objects.count; ++i) {
    if (DAGNode* node = DAGNode::asNode(objects.data[i])) {
      try {
        node->setParent(kRootName);
      } catch (const Failure&) {
      }
    }
  }
  delete undo;
  undo = nullptr;
  delete animGlobals;
  animGlobals = nullptr;
  for (qrArrayClass<SceneMember*>* list : {&objectStyles, &cameras, &lights, &animTracks, &textBlocks, &objects,
                                           &profiles, &groups, &materials, &imageMaps, &imageFiles, &gradients})
    deleteAll(*list);
  // The root goes after the lists, since nodes hang from it until they are deleted.
  delete root;
  root = nullptr;
  // Pending tags refer to members, so they are cleared while that registry still exists.
  releaseTagsOfPending();
}

// With three members, data[2] is deleted first; its destructor calls remove, the count drops to 2,
// and the comparison with n = 3 leaves it alone. Either way the count falls on each pass, so the
// loop ends.
void SceneX::deleteAll(qrArrayClass<SceneMember*>& list) {
  while (list.count > 0) {
    const int n = list.count;
    delete list.data[n - 1];
    // A member takes itself out of its list; one that did not is dropped here.
    if (list.count == n) list.count = n - 1;
  }
}

void SceneX::setName(const char* sceneName) {
  std::strncpy(name, sceneName ? sceneName : "", SceneMember::kMaxName);
  // strncpy writes no terminator when the source fills all kMaxName bytes, so the last byte is set
  // here.
  name[SceneMember::kMaxName] = 0;
}

DAGNode* SceneX::DAGRoot() const { return root; }

// The ring is made on the first call; later calls return the same one, which the scene owns and
// deletes.
UndoX* SceneX::getUndoredo() {
  if (!undo) undo = new UndoX;
  return undo;
}

qrArrayClass<SceneMember*>* SceneX::listOf(int kind) {
  switch (kind) {
    case SceneMember::kObject: return &objects;
    case SceneMember::kObjectStyle: return &objectStyles;
    case SceneMember::kLight: return &lights;
    case SceneMember::kCamera: return &cameras;
    case SceneMember::kGroup: return &groups;
    case SceneMember::kImageMap: return &imageMaps;
    case SceneMember::kImageFile: return &imageFiles;
    case SceneMember::kMaterial: return &materials;
    case SceneMember::kProfile: return &profiles;
    case SceneMember::kAnimTrack: return &animTracks;
    case SceneMember::kTextBlock: return &textBlocks;
    case SceneMember::kGradient: return &gradients;
    // Kinds without a list, such as kRoot and kAnimGlobals, end here, so add, insert and remove
    // ignore them, and the destructor deletes those two members by their own pointers.
    default: return nullptr;
  }
}

void SceneX::flagOrder(qrArrayClass<qrArrayClass<SceneMember*>*>& out) {
  for (qrArrayClass<SceneMember*>* list : {&cameras, &objects, &lights, &groups, &profiles, &materials, &imageMaps,
                                           &imageFiles, &objectStyles, &animTracks, &textBlocks, &gradients})
    out.add(list);
}

void SceneX::add(SceneMember* m, int kind) {
  if (qrArrayClass<SceneMember*>* list = listOf(kind)) list->add(m);
}

void SceneX::insert(SceneMember* m, int kind, int index) {
  qrArrayClass<SceneMember*>* list = listOf(kind);
  if (!list) return;
  // The index is held between -1 and count - 1: with three members 7 becomes 2 and -5 becomes -1,
  // and an empty list always gives -1.
  if (index < -1) index = -1;
  if (index > list->count - 1) index = list->count - 1;
  list->insert(m, index);
}

void SceneX::remove(SceneMember* m, int kind) {
  qrArrayClass<SceneMember*>* list = listOf(kind);
  if (!list) return;
  // From the end: a scene deletes its members last first, which finds each
  // at once and moves nothing.
  for (int i = list->count - 1; i >= 0; --i) {
    if (list->data[i] == m) {
      list->del(i, 1, false);
      return;
    }
  }
}

// A null result covers both a name without an entry and an entry that leads nowhere, such as a
// forward reference or a deleted member.
SceneMember* SceneX::memberData(const char* memberName) const {
  RegisteredName* entry = members.getThis(memberName);
  return entry ? static_cast<SceneMember*>(entry->data) : nullptr;
}

// All kinds share one registry, so asking for a camera by a light's name gives none.
SceneMember* SceneX::ofKind(const char* memberName, int kind) const {
  SceneMember* m = memberData(memberName);
  return m && m->memberType() == kind ? m : nullptr;
}

// Compares the members' own names instead of asking the registry, so it still finds a member whose
// entry now leads to another one. Among equal names the first in the list wins.
int SceneX::indexByName(const qrArrayClass<SceneMember*>& list, const char* memberName) {
  for (int i = 0; i < list.count; ++i)
    if (std::strcmp(list.data[i]->name(), memberName) == 0) return i;
  return -1;
}

int SceneX::objectIndex(const char* memberName) const { return indexByName(objects, memberName); }

int SceneX::cameraIndex(const char* memberName) const { return indexByName(cameras, memberName); }

void SceneX::collectAllMembersForUniqueRenaming(qrArrayClass<SceneMember*>& out) const {
  out.add(animTracks);
  out.add(objects);
  out.add(objectStyles);
  out.add(materials);
}

void SceneX::collectAllTextBlocksForUniqueRenaming(qrArrayClass<SceneMember*>& out) const { out.add(textBlocks); }

// Deleting is enough to unlink the member, because its destructor leaves the list, the selection
// and the registry entry. A null or a kind not listed here is ignored, with the same answer 0.
int SceneX::deleteMember(SceneMember* m) {
  if (!m) return 0;
  switch (m->memberType()) {
    case SceneMember::kObject:
    case SceneMember::kLight:
    case SceneMember::kCamera:
    case SceneMember::kGroup:
    case SceneMember::kProfile:
    case SceneMember::kAnimTrack:
    case SceneMember::kTextBlock: delete m; break;
    default: break;
  }
  return 0;
}

// For the prefix "Box." the names "Box.7", "Box.12" and "Box.30a" give 12, since the last has a
// letter after its digits.
int SceneX::getNameHighestInstance(const char* prefix) {
  const size_t n = std::strlen(prefix);
  int highest = 0;
  for (RegisteredName* e = members.startWalk(); e; e = members.nextWalk()) {
    const char* s = e->name;
    if (std::strncmp(s, prefix, n) != 0 || !isDigit(s[n])) continue;
    long long value = 0;
    const char* p = s + n;
    // The value stops growing once it reaches INT_MAX, so a long run of digits cannot overflow the
    // long long; the result is clamped to int below.
    for (; isDigit(*p); ++p) value = value < INT_MAX ? value * 10 + (*p - '0') : value;
    if (*p) continue;
    int v = value > INT_MAX ? INT_MAX : static_cast<int>(value);
    if (v > highest) highest = v;
  }
  return highest;
}

// "Box.12" becomes "Box" and "a.b" becomes "a", while ".5" and a name without a dot stay as they
// are.
void SceneX::stripNumericSuffix(char* memberName) {
  char* dot = std::strrchr(memberName, '.');
  if (dot && dot != memberName) *dot = 0;
}

void SceneX::rebuildAllProfiles() {
  for (int i = 0; i < profiles.count; ++i) {
    Profile* p = dynamic_cast<Profile*>(profiles.data[i]);
    // The test is on the exact class name, so a "ProfileM" keeps its present state.
    if (p && std::strcmp(p->className(), "ProfileM") != 0) p->forceRebuild();
  }
}

// Both ends are kept as tags, not pointers, so a node deleted before the block ends is noticed
// later. The 0 tells the caller that the scene will wait, where the default in Scene answers -1.
int SceneX::deferParent(DAGNode* node, const char* parentName) {
  PendingParent pending;
  pending.node = node->getNameTag();
  pending.parent = NameTag(&members, parentName);
  pendingParents.add(pending);
  return 0;
}

int SceneX::resolvePendingParents(qrArrayClass<CString>* messages) {
  ReadMessages log;
  const int failures = resolvePendingParents(log);
  log.moveTo(messages);
  return failures;
}

// Each waiting node is tried once. The waiting list is emptied afterwards even for failures, so a
// missing parent is reported and counted here but not tried again.
int SceneX::resolvePendingParents(ReadMessages& messages) {
  int failures = 0;
  for (int i = 0; i < pendingParents.count; ++i) {
    DAGNode* node = DAGNode::asNode(pendingParents.data[i].node.data());
    if (!node) continue;  // deleted meanwhile
    try {
      node->attachTo(pendingParents.data[i].parent);
    } catch (const Failure&) {
      char message[256];
      // Two names of full length do not fit into 256 bytes; snprintf then cuts the text and still
      // terminates it.
      std::snprintf(message, sizeof message, "Scene error: parent <<%s>> of <<%s>> not found.",
                    pendingParents.data[i].parent.name(), node->name());
      messages.add(message);
      ++failures;
    }
  }
  releaseTagsOfPending();
  return failures;
}

void SceneX::releaseTagsOfPending() {
  // Runs to the capacity, not the count, because slots past the count may still hold tags, and
  // lowering the count alone would not release them.
  for (int i = 0; i < pendingParents.capacity; ++i) pendingParents.data[i] = PendingParent();
  pendingParents.count = 0;
}
