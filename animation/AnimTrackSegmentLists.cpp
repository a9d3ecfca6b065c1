// What a segment tells its editors and presets (group and structure lists,
// numbered objects), the point its members turn about, the conversion of
// version-3 segments and the element reset to start placements.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "animation/AnimElementCache.h"
#include "animation/AnimGroup.h"
#include "animation/AnimRefs.h"
#include "animation/AnimTrackSegment.h"
#include "core/Bounds3.h"
#include "geometry/GeometryInterface.h"
#include "scene/Group.h"
#include "scene/Object.h"
#include "scene/ObjectX.h"
#include "scene/SceneX.h"

// Reads the segment's elements and groups out to editors as text lines and object lists, and
// writes placements back into the records. What links the methods is the scene's grouping. Those
// that depend on an object's parent or local transform first put the hierarchy into the state they
// need and only then read it. The stored version steers two of them, the choice of turning point
// and the conversion, and converting moves the segment to the newer rule for both.
void AnimTrackSegment::getGroupList(qrArrayClass<CString>& out) {
  out.count = 0;
  out.expandTo(groups.count);
  for (int i = 0; i < groups.count; ++i) {
    const char* name = groups.data[i]->getGroupName();
    out.data[i] = CString("");
    out.data[i].append(name ? name : "");
  }
}

void AnimTrackSegment::getStructureList(qrArrayClass<CString>& out) {
  // The grouping goes in first because the parent test in the loop relies on it: an object held by
  // a group must no longer hang under the root when it is looked at.
  setUpGroupHierarchy(elems, groups, nullptr);
  DAGNode* root = scene->DAGRoot();
  for (int i = 0; i < elems.count; ++i) {
    AnimElementCache* record = elems.data[i];
    Object* object = record->getObject();
    Group* node = record->getGroup();
    // An object below anything but the root gets no line of its own here. Group members are
    // written by the inner loop, under the line of their group.
    if (object && object->parent() != root) continue;
    if (!object && !node) continue;
    const char inherit = record->isInherited ? 'i' : ' ';
    const char animate = record->isAnimated ? 'a' : ' ';
    DAGNode* element = object ? static_cast<DAGNode*>(object) : node;
    char prefix[8];
    // Four fixed columns come before the name: inherited, animated, group member, selected. An
    // animated, selected object Box that is not inherited gives " a sBox"; one that is only
    // inherited gives "i   ( Box )".
    std::snprintf(prefix, sizeof prefix, "%c%c%c%c", inherit, animate, ' ', element->isSelected() ? 's' : ' ');
    CString line(prefix);
    if (record->isInherited) line.append("( ");
    if (!object) {
      AnimGroup* group = findGroup(groups, node, nullptr);
      if (group && group->groupType == AnimGroup::kHard) line.append("*");
    }
    line.append(element->name());
    if (record->isInherited) line.append(" )");
    out.add(line);
    if (object) continue;
    AnimGroup* group = findGroup(groups, node, nullptr);
    // A node without a matching group gives an empty list, so just its own line is written.
    qrArrayClass<Object*> members = group ? group->getObjectList() : qrArrayClass<Object*>();
    for (int k = 0; k < members.count; ++k) {
      if (!members.data[k]) continue;
      // Members take the inherited and animated marks from their group's record; the selection
      // mark is their own.
      std::snprintf(prefix, sizeof prefix, "%c%c%c%c", inherit, animate, 'n',
                    members.data[k]->isSelected() ? 's' : ' ');
      CString member(prefix);
      member.append(members.data[k]->name());
      out.add(member);
    }
  }
}

void AnimTrackSegment::determineNumberedObjectList(SceneX*, qrArrayClass<Object*>& out,
                                                   qrArrayClass<Object*>& objects) {
  out.count = 0;
  for (int i = 0; i < elems.count; ++i) {
    Object* object = elems.data[i]->getObject();
    if (!object) continue;
    // The name's leading digits are an index into objects, so "7b" picks entry 7. Indexes out of
    // range and null entries are passed over, and two elements with the same number add the same
    // object twice.
    const int n = std::atoi(object->name());
    if (n >= 0 && n < objects.count && objects.data[n]) out.add(objects.data[n]);
  }
}

namespace {

bool isExtruded(Object* object) { return object && std::strcmp(object->className(), "ObjectX") == 0; }

Vector3 worldPivot(DAGNode* node) { return node->worldMatrix() * node->localTransform().origin(); }

// Nodes that are not objects, such as groups, pass the test. An object without a mesh, or with an
// empty one, is kept out of the common box.
bool hasVertices(DAGNode* node) {
  auto* object = dynamic_cast<Object*>(node);
  if (!object) return true;
  GeometryInterface* mesh = object->geometry(0, nullptr);
  return mesh && mesh->vertexCount() > 0;
}

}  // namespace

Vector3 AnimTrackSegment::manipGetRotationCenter(Scene*, qrArrayClass<SceneMember*>& members,
                                                 qrArrayClass<Matrix4>* list1, qrArrayClass<Matrix4>* list2) {
  if (members.count == 0) return Vector3::zero();
  // A single member turns about its own pivot in every version, and the matrix lists are left
  // untouched.
  if (members.count == 1) {
    DAGNode* node = animrefs::node(members.data[0]);
    return node ? worldPivot(node) : Vector3::zero();
  }
  if (list1) list1->expandTo(members.count);
  if (list2) list2->expandTo(members.count);
  Vector3 sum = Vector3::zero();
  int pivots = 0;
  Bounds3 all;
  for (int i = 0; i < members.count; ++i) {
    DAGNode* node = animrefs::node(members.data[i]);
    if (!node) continue;
    // list1 is filled only when list2 is given as well. The entry of a member without a node is
    // not written.
    if (list2) {
      list2->data[i] = node->worldMatrix();
      if (list1) list1->data[i] = node->worldMatrix();
    }
    if (versionMajor < 4) {
      sum += worldPivot(node);
      ++pivots;
    } else if (hasVertices(node)) {
      const Bounds3 box = node->worldBounds();
      if (!box.isNull()) {
        all.expand(box.minCorner());
        all.expand(Vector3(box.maxX, box.maxY, box.maxZ));
      }
    }
  }
  // Before version 4 the centre is the mean of the pivots, later the middle of the box round all
  // members. Pivots at x 0, 0 and 9 give 3; boxes spanning 0 to 2 and 8 to 10 give 5.
  if (versionMajor < 4) return pivots > 0 ? sum / pivots : Vector3::zero();
  if (all.isNull()) return Vector3::zero();
  return Vector3((all.minX + all.maxX) / 2, (all.minY + all.maxY) / 2, (all.minZ + all.maxZ) / 2);
}

void AnimTrackSegment::convertToCurrentAnimationVersion() {
  if (versionMajor >= 4) return;
  for (int i = 0; i < elems.count; ++i) {
    AnimElementCache* record = elems.data[i];
    Object* object = record->getObject();
    if (!isExtruded(object)) continue;
    const Vector3 t = record->startTransform.translation();
    const Vector3 o = record->startTransform.origin();
    // Only the whole part of the origin's z moves into the translation, so their sum is unchanged:
    // translation 2 and origin 5.75 become 7 and 0.75. A z that is not finite moves nothing.
    const double d = std::isfinite(o.z) ? std::trunc(o.z) : 0.0;
    object->localTransform().setOrigin(Vector3::zero());
    object->localTransform().setTranslation(Vector3::zero());
    record->startTransform.setTranslation(Vector3(t.x, t.y, t.z + d));
    record->startTransform.setOrigin(Vector3(o.x, o.y, o.z - d));
  }
  // Raising the version makes a second call return at once; otherwise objects would have their
  // live origin and translation cleared again.
  versionMajor = kVersionMajor;
  versionMinor = kVersionMinor;
}

void AnimTrackSegment::setToUngroupedStartTransforms() {
  // Evaluating first matters: the start transforms are written over whatever placements it leaves.
  evaluate(frameStart, false);
  for (int i = 0; i < elems.count; ++i) elems.data[i]->getLocalTransform() = elems.data[i]->startTransform;
}

void AnimTrackSegment::setStartTransformsFor(qrArrayClass<Object*>& objects) {
  cacheDirty = true;
  qrArrayClass<AnimGroup*> none;
  // The empty group list takes the grouping out before local transforms are read, since those are
  // relative to the parent. Objects without a record are ignored.
  setUpGroupHierarchy(elems, none, nullptr);
  for (int i = 0; i < objects.count; ++i)
    if (AnimElementCache* record = findElem(elems, objects.data[i], nullptr))
      record->startTransform = objects.data[i]->localTransform();
}

void AnimTrackSegment::copyStartTransformsFrom(AnimTrackSegment* src) {
  for (int i = 0; i < src->elems.count; ++i) {
    AnimElementCache* from = src->elems.data[i];
    // Records are matched by object, or by group node when the source record has no object.
    // Elements without a counterpart here are skipped.
    AnimElementCache* mine =
        from->getObject() ? findElem(elems, from->getObject(), nullptr) : findElem(elems, from->getGroup(), nullptr);
    if (mine && mine != from) mine->getLocalTransform() = from->getLocalTransform();
  }
}
