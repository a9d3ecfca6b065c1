/*
 * Translates between scene members, the name tags that records keep, and the names or indices in a
 * stream. Tags are resolved in member(), and the typed variants narrow its result, so a tag that
 * leads to the wrong kind of member gives null just like one that leads nowhere. The node helpers
 * pass the new parent on as such a tag, and the number readers check values before the target is
 * touched.
 */
#include "animation/AnimRefs.h"

#include <cmath>

#include "core/CommandIO.h"
#include "core/Vector3.h"
#include "scene/Camera.h"
#include "scene/DAGNode.h"
#include "scene/Group.h"
#include "scene/Object.h"
#include "scene/ObjectP.h"
#include "scene/Scene.h"

namespace animrefs {

NameTag unnamed() { return NameTag(&NameTag::defaultRegistry, "unnamed"); }

NameTag to(SceneMember* member) {
  if (!member) return unnamed();
  return NameTag(&member->scene()->memberRegistry(), member->name(), member);
}

NameTag byName(Scene* scene, const char* name) { return NameTag(&scene->memberRegistry(), name); }

bool isTaken(Scene* scene, const char* name) {
  RegisteredName* entry = scene->memberRegistry().getThis(name);
  // A registry entry alone is not enough: one with null data has no member behind it, and its name
  // still counts as free.
  return entry && entry->data;
}

SceneMember* member(const NameTag& tag) {
  // Tags without a registry or in the default one are turned away before the cast. That cast is
  // unchecked, so it relies on scene registries holding SceneMember pointers as their data.
  if (!tag.registry() || tag.registry() == &NameTag::defaultRegistry) return nullptr;
  return static_cast<SceneMember*>(tag.data());
}

Object* object(const NameTag& tag) { return dynamic_cast<Object*>(member(tag)); }

Group* group(const NameTag& tag) { return dynamic_cast<Group*>(member(tag)); }

DAGNode* cameraNode(const NameTag& tag) {
  SceneMember* m = member(tag);
  // The type is tested by hand because cameras and lights are both accepted here, while camera()
  // takes cameras alone.
  if (!m || (m->memberType() != SceneMember::kCamera && m->memberType() != SceneMember::kLight)) return nullptr;
  return DAGNode::asNode(m);
}

Camera* camera(const NameTag& tag) { return dynamic_cast<Camera*>(member(tag)); }

DAGNode* node(SceneMember* m) { return DAGNode::asNode(m); }

void writeRef(CommandIO& io, const char* keyword, const char* name, int index) {
  // Index 3 with keyword "object" gives object "3". A negative index falls through to the name
  // even when the stream wants numbers.
  if (io.getIndexFlag() && index >= 0) {
    io.writeLine("%s \"%d\"\n", keyword, index);
    return;
  }
  char shown[CommandEnabler::kDisplayableNameSize];
  SceneMember::displayName(name, shown);
  io.writeLine("%s \"%s\"\n", keyword, shown);
}

Object* objectOrPlaceholder(CommandIO& io, Scene* scene, const char* name) {
  if (auto* found = dynamic_cast<Object*>(scene->object(name))) return found;
  // A name another kind of member bears is not taken over.
  if (!io.getIndexFlag() || isTaken(scene, name)) return nullptr;
  return new ObjectP(scene, name);
}

NameTag rootTag(Scene* scene) {
  DAGNode* root = scene ? scene->DAGRoot() : nullptr;
  return root ? to(root) : unnamed();
}

void moveUnder(DAGNode* child, DAGNode* parent) {
  // The parent comparison also spares the setParent call for a node that is already in place.
  if (!child || !parent || child->parent() == parent) return;
  child->setParent(to(parent));
}

void moveToRoot(DAGNode* child) {
  // The null test has to come first, since the child is asked for its scene before moveUnder can
  // check it.
  if (child) moveUnder(child, child->scene()->DAGRoot());
}

bool isFinite(double x, double y, double z) { return std::isfinite(x) && std::isfinite(y) && std::isfinite(z); }

int readFiniteNumber(CommandIO& io, double* out) {
  double v = 0.0;
  if (io.getFloat(&v) != 0 || !std::isfinite(v)) return -1;
  *out = v;
  return 0;
}

int readFiniteVector(CommandIO& io, Vector3* out) {
  Vector3 v = Vector3::zero();
  if (io.getVector(&v) != 0 || !isFinite(v.x, v.y, v.z)) return -1;
  *out = v;
  return 0;
}

int objectIndex(Scene* scene, const SceneMember* m) {
  // The null test sits in the loop condition, so a null member ends the loop at once and gives -1.
  // The index is a position in the list as it stands now and goes stale when the list changes.
  for (int i = 0; m && i < scene->objectCount(); ++i)
    if (scene->object(i) == m) return i;
  return -1;
}

int cameraIndex(Scene* scene, const SceneMember* m) {
  for (int i = 0; m && i < scene->cameraCount(); ++i)
    if (scene->camera(i) == m) return i;
  return -1;
}

}  // namespace animrefs
