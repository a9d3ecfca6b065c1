/*
 * Builds, copies and tears down tracks, and keeps the lists of what they animate. A track holds
 * its objects and cameras as name tags looked up on demand, while it owns its segments by pointer.
 * Both copy constructors and assignment end in copyContents(), which looks the names up in this
 * track's scene and appends a new segment for each source segment; it expects empty lists, so
 * assignment runs takeApart() first. cloneTrack() is a second step on a finished copy, turning it
 * from the source's objects and group nodes to new ones.
 */
#include "animation/AnimTrack.h"

#include <cstdio>
#include <cstring>
#include <ostream>
#include <string>

#include "animation/AnimGroup.h"
#include "animation/AnimPose.h"
#include "animation/AnimRefs.h"
#include "animation/AnimTransition.h"
#include "core/UserAlerts.h"
#include "scene/Camera.h"
#include "scene/Group.h"
#include "scene/MemberFactory.h"
#include "scene/Object.h"
#include "scene/SceneX.h"

namespace {

// A track made here starts as an object track whatever it will hold; trackType is a plain field
// that can be set afterwards.
SceneMember* makeTrack(Scene* scene, const char* name) { return new AnimTrack(scene, name, AnimTrack::kObjectTrack); }

// The names again in `scene`'s registry, so that a copy refers to the
// members of that scene.
void copyNames(Scene* scene, const qrArrayClass<NameTag>& from, qrArrayClass<NameTag>& to) {
  // The new list is complete before it is swapped in, so a lookup that throws leaves `to` as it
  // was.
  qrArrayClass<NameTag> names;
  for (int i = 0; i < from.count; ++i) names.add(animrefs::byName(scene, from.data[i].name()));
  to.swap(names);
}

template <class Member>
void setNames(qrArrayClass<Member*>& members, qrArrayClass<NameTag>& to) {
  qrArrayClass<NameTag> names;
  for (int i = 0; i < members.count; ++i)
    if (members.data[i]) names.add(animrefs::to(members.data[i]));
  to.swap(names);
}

// A SceneX removes its own members, so the node goes through deleteMember() there; with another
// kind of scene it is simply deleted.
void deleteNode(Scene* scene, Group* node) {
  if (auto* sceneX = dynamic_cast<SceneX*>(scene))
    sceneX->deleteMember(node);
  else
    delete node;
}

}  // namespace

AnimTrack::AnimTrack(Scene* scene, const char* name, int type) : SceneMember(scene, kAnimTrack, name), trackType(type) {
  registerCommands();
}

AnimTrack::AnimTrack(Scene* scene, const char* name, const AnimTrack* other) : SceneMember(scene, kAnimTrack, name) {
  registerCommands();
  if (!other) return;
  copyFlags(*other);
  copyContents(*other);
}

// `other` must not be null here, unlike in the constructor above, which then makes an empty track
// of the default type.
AnimTrack::AnimTrack(Scene* scene, const AnimTrack* other, int mode) : SceneMember(scene, kAnimTrack, other, mode) {
  registerCommands();
  copyFlags(*other);
  copyContents(*other);
}

AnimTrack::~AnimTrack() {
  // Destructors are noexcept by default, so an exception escaping from takeApart() would end the
  // program.
  try {
    takeApart();
  } catch (...) {
    // A graph that cannot take a member back leaves it where it is.
  }
}

void AnimTrack::registerKind() { MemberFactory::registerClass(kClassWord, kNamePrefix, makeTrack); }

SceneMember* AnimTrack::copyNamed(Scene* target) const { return new AnimTrack(target, name(), this); }

void AnimTrack::copyFlags(const AnimTrack& other) {
  vis = other.vis;
  solo = other.solo;
  lock = other.lock;
}

AnimTrackSegment* AnimTrack::makeSegment(int type) {
  if (type == kTransition) return new AnimTransition(scene(), this);
  return new AnimPose(scene(), this);
}

void AnimTrack::copyContents(const AnimTrack& other) {
  trackType = other.trackType;
  selected = other.selected;
  copyNames(scene(), other.objectNames, objectNames);
  copyNames(scene(), other.cameraNames, cameraNames);
  for (int i = 0; i < other.segments.count; ++i) {
    AnimTrackSegment* from = other.segments.data[i];
    // The copy has to be of the source's kind, because the static_casts below trust getType() and
    // check nothing themselves.
    AnimTrackSegment* copy = makeSegment(from->getType());
    segments.add(copy);
    // The copy keeps the source's version: its records are made under it,
    // and an old segment must go on evaluating by the older rules.
    copy->versionMajor = from->versionMajor;
    copy->versionMinor = from->versionMinor;
    if (from->getType() == kTransition)
      *static_cast<AnimTransition*>(copy) = *static_cast<AnimTransition*>(from);
    else
      *static_cast<AnimPose*>(copy) = *static_cast<AnimPose*>(from);
  }
}

AnimTrack& AnimTrack::operator=(AnimTrack& other) {
  // Without this test, takeApart() would destroy the very segments that are about to be copied.
  if (&other == this) return *this;
  takeApart();
  copyContents(other);
  return *this;
}

// The two lists run in parallel: firsts[i] is the animation group through which nodes[i] was first
// met. Groups g1, g2 and g3 on nodes N, M and N give nodes {N, M} and firsts {g1, g2}.
void AnimTrack::collectGroupNodes(qrArrayClass<Group*>& nodes, qrArrayClass<AnimGroup*>& firsts) const {
  for (int s = 0; s < segments.count; ++s) {
    qrArrayClass<AnimGroup*>& groups = segments.data[s]->getGroupList();
    for (int g = 0; g < groups.count; ++g) {
      Group* node = groups.data[g]->getGroup();
      if (!node) continue;
      bool seen = false;
      for (int k = 0; k < nodes.count && !seen; ++k) seen = nodes.data[k] == node;
      if (seen) continue;
      nodes.add(node);
      firsts.add(groups.data[g]);
    }
  }
}

void AnimTrack::takeApart() {
  qrArrayClass<Group*> nodes;
  qrArrayClass<AnimGroup*> firsts;
  collectGroupNodes(nodes, firsts);
  // Segments may share a group node, so this goes by distinct nodes and deletes each one once. The
  // group is dismantled while its node still exists, and the segments must outlive this loop
  // because they own the groups in `firsts`.
  for (int i = 0; i < nodes.count; ++i) {
    firsts.data[i]->dismantle();
    deleteNode(scene(), nodes.data[i]);
  }
  while (segments.count > 0) {
    delete segments.data[segments.count - 1];
    --segments.count;
  }
  objectNames.count = 0;
  cameraNames.count = 0;
}

void AnimTrack::cloneTrack(AnimTrack* src, qrArrayClass<Object*>& oldObjects, qrArrayClass<Object*>& newObjects) {
  if (!src) return;
  for (int n = 0; n < objectNames.count; ++n) {
    // The name is taken once and the search stops at the first match, so renames do not chain.
    // With old objects {a, b} and new ones {b, c}, an entry "a" becomes "b" and is not carried on
    // to "c".
    const std::string current = objectNames.data[n].name();
    for (int i = 0; i < oldObjects.count && i < newObjects.count; ++i)
      if (oldObjects.data[i] && newObjects.data[i] && current == oldObjects.data[i]->name()) {
        objectNames.data[n] = animrefs::to(newObjects.data[i]);
        break;
      }
  }
  qrArrayClass<Group*> nodes;
  qrArrayClass<AnimGroup*> oldGroups;
  src->collectGroupNodes(nodes, oldGroups);
  qrArrayClass<NameTag> newGroupNames;
  // One fresh node is made for each distinct source node, however many segments use it.
  // newGroupNames[i] belongs to oldGroups[i], and the segments get both lists, so the order must
  // stay the same in the two.
  for (int i = 0; i < nodes.count; ++i) {
    char fresh[kNameSize];
    std::snprintf(fresh, sizeof fresh, "%s", nodes.data[i]->name());
    scene()->getNextUniqueName(fresh);
    newGroupNames.add(animrefs::to(new Group(scene(), fresh)));
  }
  // Segments are paired by index, which holds because copyContents() appends them in the source's
  // order.
  for (int i = 0; i < segments.count && i < src->segments.count; ++i)
    segments.data[i]->clone(this, src->segments.data[i], oldObjects, newObjects, oldGroups, newGroupNames);
}

qrArrayClass<Object*> AnimTrack::getObjectList() const {
  qrArrayClass<Object*> out;
  // A name that leads to nothing keeps its place as null, so result i still belongs to
  // objectNames[i].
  for (int i = 0; i < objectNames.count; ++i) out.add(animrefs::object(objectNames.data[i]));
  return out;
}

qrArrayClass<Camera*> AnimTrack::getCameraList() const {
  qrArrayClass<Camera*> out;
  for (int i = 0; i < cameraNames.count; ++i) out.add(animrefs::camera(cameraNames.data[i]));
  return out;
}

void AnimTrack::setObjectList(qrArrayClass<Object*>& objects) { setNames(objects, objectNames); }

void AnimTrack::setCameraList(qrArrayClass<Camera*>& cameras) { setNames(cameras, cameraNames); }

void AnimTrack::addToObjectList(qrArrayClass<Object*>& objects, Object* after, bool placeAfter) {
  int at = -1;
  for (int i = 0; i < objectNames.count; ++i)
    if (animrefs::object(objectNames.data[i]) == after) at = i;
  for (int k = 0; k < objects.count; ++k) {
    Object* object = objects.data[k];
    if (!object) continue;
    const NameTag tag = animrefs::to(object);
    bool known = false;
    // The test runs against the growing list, so an object given twice is added once.
    for (int i = 0; i < objectNames.count && !known; ++i) known = objectNames.data[i] == tag;
    if (known) continue;
    if (at < 0) {
      objectNames.add(tag);
      continue;
    }
    // The position stays put: several objects placed next to one entry
    // end up in reverse order, as the editor has always placed them.
    objectNames.insert(tag, placeAfter ? at : at - 1);
  }
}

bool AnimTrack::findObject(Object* object, int* index) const {
  for (int i = 0; object && i < objectNames.count; ++i)
    if (animrefs::object(objectNames.data[i]) == object) {
      if (index) *index = i;
      return true;
    }
  return false;
}

void AnimTrack::removeObject(int i) {
  if (i >= 0 && i < objectNames.count) objectNames.del(i, 1, false);
}

void AnimTrack::dumpText(char (&out)[kDumpSize]) const {
  std::string text;
  char line[96];
  for (int i = 0; i < segments.count; ++i) {
    AnimTrackSegment* s = segments.data[i];
    // A pose over frames 1 to 24 with groups A and B comes out as "[0] Pose (1, 24)  [A,B]",
    // closed by a carriage return.
    std::snprintf(line, sizeof line, "[%d] %s (%d, %d)  [", i, s->getType() == kTransition ? "Trans" : "Pose",
                  s->getFrameStart(), s->getFrameEnd());
    text += line;
    qrArrayClass<AnimGroup*>& groups = s->getGroupList();
    for (int g = 0; g < groups.count; ++g) {
      const char* node = groups.data[g]->getGroupName();
      text += std::string(g > 0 ? "," : "") + (node ? node : "");
    }
    text += "]\r";
  }
  // The text grows freely up to here; this last copy cuts it to fit `out` and ends it with a null.
  std::snprintf(out, sizeof out, "%s", text.c_str());
}

void AnimTrack::dumpMe() {
  char text[kDumpSize];
  dumpText(text);
  UserAlerts::show(text);
}

void PrintTo(const AnimTrack& track, std::ostream* os) {
  char text[AnimTrack::kDumpSize];
  track.dumpText(text);
  *os << "AnimTrack{\"" << track.name() << "\" type " << track.trackType << " " << text << "}";
}
