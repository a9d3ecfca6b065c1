/*
 * Edits a list of member names and places the named objects in the scene graph, as two separate
 * jobs. Most list edits leave the graph alone; setUpHierarchy hangs the members below the group's
 * node and dismantle puts them back under the root. Names are looked up again at each use, so a
 * reference can lead to nothing, and the steps that need the node return early without it. The
 * destructor dismantles whatever is still listed.
 */
#include "animation/AnimGroup.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "animation/AnimRefs.h"
#include "scene/Group.h"
#include "scene/Object.h"
#include "scene/SceneX.h"

AnimGroup::AnimGroup(Scene* s, const char* name, int type) : scene(s), groupType(type) {
  Group* node = dynamic_cast<Group*>(scene->group(name));
  if (!node) {
    // A name another kind of member bears stays with that member.
    char fresh[SceneMember::kNameSize];
    // The copy may be cut to the buffer's size, so the test below has to look at the cut name, the
    // one the node would bear.
    std::snprintf(fresh, sizeof fresh, "%s", name);
    if (animrefs::isTaken(scene, fresh)) scene->getNextUniqueName(fresh);
    node = new Group(scene, fresh);
  }
  group = animrefs::to(node);
  registerCommands();
}

AnimGroup::AnimGroup(Scene* s, ForReading) : scene(s), group(animrefs::unnamed()), groupType(kSoft) {
  registerCommands();
}

AnimGroup::~AnimGroup() {
  try {
    // An exception leaving a destructor would end the program. The first move that fails also
    // leaves the members after it unmoved.
    dismantle();
  } catch (...) {
    // A graph that cannot take a member back leaves it where it is.
  }
}

Group* AnimGroup::getGroup() const { return animrefs::group(group); }

const char* AnimGroup::getGroupName() const {
  Group* node = getGroup();
  return node ? node->name() : nullptr;
}

void AnimGroup::setGroup(Group* node) { group = animrefs::to(node); }

void AnimGroup::makeTheGroup() {
  // A reference in the default registry is an unnamed one, with no name to give a node; a name
  // that already leads to a scene member is left alone.
  if (group.registry() == &NameTag::defaultRegistry || animrefs::member(group)) return;
  group = animrefs::to(new Group(scene, group.name()));
}

bool AnimGroup::findObject(Object* object, int* index) const {
  for (int i = 0; object && i < members.count; ++i)
    if (animrefs::object(members.data[i]) == object) {
      if (index) *index = i;
      return true;
    }
  if (index) *index = -1;
  return false;
}

// Searches in the order of `objects`, so *index is the place of the first of them that is a
// member, not the lowest place. An empty list leaves *index unwritten.
bool AnimGroup::findAnyObject(qrArrayClass<Object*>& objects, int* index) const {
  for (int k = 0; k < objects.count; ++k)
    if (findObject(objects.data[k], index)) return true;
  return false;
}

qrArrayClass<Object*> AnimGroup::getObjectList() const {
  qrArrayClass<Object*> out;
  for (int i = 0; i < members.count; ++i) out.add(animrefs::object(members.data[i]));
  return out;
}

int AnimGroup::addObject(Object* object) {
  if (!object || findObject(object, nullptr)) return -1;
  members.add(animrefs::to(object));
  return 0;
}

int AnimGroup::addObject(Object* object, Object* after, bool placeAfter) {
  int at = -1;
  if (!object || !findObject(after, &at)) return 0;
  members.insert(animrefs::to(object), placeAfter ? at : at - 1);
  return 1;
}

void AnimGroup::addObjects(qrArrayClass<Object*>& objects) {
  for (int i = 0; i < objects.count; ++i)
    if (objects.data[i]) members.add(animrefs::to(objects.data[i]));
}

void AnimGroup::setObjects(qrArrayClass<Object*>& objects) {
  // Members dropped here are not moved in the scene; they stay where they hang.
  members.count = 0;
  addObjects(objects);
}

int AnimGroup::removeObject(Object* object) {
  int at = -1;
  if (!findObject(object, &at)) return -1;
  members.del(at, 1, false);
  return 0;
}

void AnimGroup::removeObjects(qrArrayClass<Object*>& objects) {
  for (int i = 0; i < objects.count; ++i) {
    if (!findObject(objects.data[i], nullptr)) continue;
    animrefs::moveToRoot(objects.data[i]);
    removeObject(objects.data[i]);
  }
}

void AnimGroup::deleteObjects(qrArrayClass<Object*>& objects) {
  // Runs from the back so that a deletion shifts only entries already visited. Names that lead to
  // no object are kept.
  for (int i = members.count - 1; i >= 0; --i) {
    Object* member = animrefs::object(members.data[i]);
    for (int k = 0; member && k < objects.count; ++k)
      if (objects.data[k] == member) {
        members.del(i, 1, false);
        break;
      }
  }
}

void AnimGroup::setUpHierarchy() {
  Group* node = getGroup();
  if (!node) return;
  for (int i = 0; i < members.count; ++i) animrefs::moveUnder(animrefs::object(members.data[i]), node);
}

void AnimGroup::dismantle() {
  for (int i = 0; i < members.count; ++i) animrefs::moveToRoot(animrefs::object(members.data[i]));
}

void AnimGroup::calcAndStoreGroupCenter(bool reset) {
  Group* node = getGroup();
  if (!node) return;
  qrArrayClass<Object*> objects = getObjectList();
  const Vector3 c = SceneX::objectCenter(objects, nullptr);
  Transform& live = node->localTransform();
  if (reset) {
    Transform fresh("trs", "xyz");
    fresh.setOrigin(c);
    live = fresh;
  } else {
    // Only the translation changes, the pivot stays: with the centre at x = 5 and the pivot at x =
    // 2 the translation becomes 3, which carries the pivot to 5.
    live.setTranslation(c - live.origin());
  }
}

void AnimGroup::determineNumberedMemberList(SceneX* s, qrArrayClass<Object*>& out) const {
  out.count = 0;
  for (int i = 0; i < members.count; ++i) {
    // The member's name is read as an object number in `s`; numbers outside its object list are
    // passed over.
    const int n = std::atoi(members.data[i].name());
    if (n < 0 || n >= s->objectCount()) continue;
    if (auto* o = dynamic_cast<Object*>(s->object(n))) out.add(o);
  }
}

AnimGroup& AnimGroup::operator=(AnimGroup& src) {
  if (&src == this) return *this;
  Group* node = src.getGroup();
  const std::string name = src.group.name();
  if (!node) {
    group =
        src.group.registry() == &NameTag::defaultRegistry ? animrefs::unnamed() : animrefs::byName(scene, name.c_str());
  } else if (animrefs::isTaken(scene, name.c_str())) {
    // Within one scene both groups share the node; in another scene the name is looked up there.
    // Only a name still free in this scene gets a copy of the node.
    group = src.scene == scene ? src.group : animrefs::byName(scene, name.c_str());
  } else {
    group = animrefs::to(new Group(scene, name.c_str(), node));
  }
  qrArrayClass<NameTag> names;
  // Members are bound by name to this group's scene, which assignment does not change.
  for (int i = 0; i < src.members.count; ++i) names.add(animrefs::byName(scene, src.members.data[i].name()));
  members = names;
  groupType = src.groupType;
  autoGroup = false;
  return *this;
}

// Member order does not matter, and groupType and autoGroup take no part.
bool AnimGroup::operator==(const AnimGroup& other) const {
  if (!(group == other.group) || members.count != other.members.count) return false;
  for (int i = 0; i < members.count; ++i) {
    bool found = false;
    for (int k = 0; k < other.members.count && !found; ++k) found = members.data[i] == other.members.data[k];
    if (!found) return false;
  }
  return true;
}

void AnimGroup::clone(AnimGroup*, qrArrayClass<Object*>& oldObjects, qrArrayClass<Object*>& newObjects,
                      qrArrayClass<AnimGroup*>& oldGroups, qrArrayClass<NameTag>& newGroupNames) {
  // Matching goes by the name held before the loop, so pairs do not chain: with A to B and B to C
  // listed, a group named A ends as B, not C. Members below work the same way.
  const std::string nodeName = group.name();
  for (int i = 0; i < oldGroups.count && i < newGroupNames.count; ++i) {
    const char* oldName = oldGroups.data[i] ? oldGroups.data[i]->getGroupName() : nullptr;
    if (oldName && nodeName == oldName) group = animrefs::byName(scene, newGroupNames.data[i].name());
  }
  for (int m = 0; m < members.count; ++m) {
    const std::string memberName = members.data[m].name();
    for (int i = 0; i < oldObjects.count && i < newObjects.count; ++i)
      if (oldObjects.data[i] && newObjects.data[i] && memberName == oldObjects.data[i]->name())
        members.data[m] = animrefs::byName(scene, newObjects.data[i]->name());
  }
}
