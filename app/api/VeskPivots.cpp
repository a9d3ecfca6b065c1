#include "app/api/VeskPivots.h"

#include "app/api/VeskNames.h"
#include "core/Matrix4.h"
#include "scene/Group.h"
#include "scene/Object.h"
#include "scene/SceneX.h"

namespace {

// The world matrix of the node's parent; the identity at the top.
Matrix4 parentWorld(DAGNode* node) {
  DAGNode* parent = node->parent();
  return parent ? parent->worldMatrix() : Matrix4::identity();
}

// Gives the node the world matrix M. World matrices compose as local x
// parent's world, so the local matrix is M x inverse(parent's world). A
// node under a parent squeezed flat cannot be placed and stays.
void placeInWorld(DAGNode* node, const Matrix4& m) {
  Matrix4 toParent = parentWorld(node);
  if (toParent.invert() != 0) return;
  node->localTransform().setMatrix(m * toParent);
}

// The translation that brings c to the world origin (in x and y only with
// keepDepth).
Matrix4 toOrigin(const Vector3& c, bool keepDepth) { return Matrix4::translation(-c.x, -c.y, keepDepth ? 0.0 : -c.z); }

}  // namespace

Vector3 VeskGetWorldPivot(DAGNode* node) { return node->worldMatrix() * node->localTransform().origin(); }

int VeskSetWorldPivot(DAGNode* node, const Vector3& point) {
  Matrix4 toParent = parentWorld(node);
  if (toParent.invert() != 0) return 0;
  // The move, taken into the parent's space where the translation acts.
  const Vector3 delta = toParent * point - toParent * VeskGetWorldPivot(node);
  Transform& transform = node->localTransform();
  if (transform.getOperationPriority()[0] == 't') {
    transform.setTranslation(transform.translation() + delta);
  } else {
    // The translation is not applied last: move the whole matrix instead.
    transform.setMatrix(transform.matrix() * Matrix4::translation(delta.x, delta.y, delta.z));
  }
  return 0;
}

Vector3 VeskGetObjectCenter(qrArrayClass<Object*>& objects, Bounds3* box) { return SceneX::objectCenter(objects, box); }

int VeskMoveToCenter(qrArrayClass<Object*>& objects, bool keepDepth) {
  // Stale meshes are brought up to date before the centre is measured.
  for (int i = 0; i < objects.count; ++i)
    if (objects.data[i]) objects.data[i]->localBounds(0);
  const Matrix4 t = toOrigin(SceneX::objectCenter(objects, nullptr), keepDepth);
  for (int i = 0; i < objects.count; ++i)
    if (Object* object = objects.data[i]) placeInWorld(object, object->worldMatrix() * t);
  return 0;
}

int VeskMoveGroupToCenter(Group* group, bool keepDepth) {
  qrArrayClass<Object*> objects;
  for (int i = 0; i < group->children(); ++i) {
    DAGNode* child = group->child(i);
    if (child && child->memberType() == SceneMember::kObject)
      if (auto* object = dynamic_cast<Object*>(child)) objects.add(object);
  }
  const Matrix4 t = toOrigin(SceneX::objectCenter(objects, nullptr), keepDepth);
  placeInWorld(group, group->worldMatrix() * t);
  return 0;
}

int VeskRecomputeGroupPivot(SceneX*, Group* group, bool flat) {
  return group ? group->computePivotFromChildren(flat) : -1;
}

int VeskRecomputeGroupPivot(SceneX* scene, int setNumber, bool flat) {
  if (!scene || setNumber < 0 || setNumber > numTorvaSets) return -1;
  char name[32];
  VeskCreateGroupName(setNumber, name);
  return VeskRecomputeGroupPivot(scene, dynamic_cast<Group*>(scene->group(name)), flat);
}

int VeskRecomputeGroupPivotForSelection(SceneX* scene, bool flat) {
  // A copy: the selection list is not walked while members change.
  qrArrayClass<SceneMember*> selection;
  for (int i = 0; i < scene->selectedCount(); ++i) selection.add(scene->selected(i));
  for (int i = 0; i < selection.count; ++i) {
    SceneMember* member = selection.data[i];
    if (member && member->className()[0] == 'G')
      if (DAGNode* node = DAGNode::asNode(member)) node->computePivotFromChildren(flat);
  }
  return 0;
}
