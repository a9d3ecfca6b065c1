// The selection (the active member first) and the scene's bounds.
#include "scene/DAGNode.h"
#include "scene/SceneX.h"
#include "scene/unionBounds.h"

namespace {

int indexIn(const qrArrayClass<SceneMember*>& list, const SceneMember* m) {
  for (int i = 0; i < list.count; ++i)
    if (list.data[i] == m) return i;
  return -1;
}

// Moves entry i to the front, the entries before it moving up by one.
void moveToFront(qrArrayClass<SceneMember*>& list, int i) {
  SceneMember* m = list.data[i];
  for (int k = i; k > 0; --k) list.data[k] = list.data[k - 1];
  list.data[0] = m;
}

}  // namespace

void SceneX::deleteChildren(DAGNode* group) {
  if (!group) return;
  // The last child first. A nested group hands its own children up as it
  // goes, so the list is looked at afresh after every deletion.
  for (;;) {
    DAGNode* victim = nullptr;
    int at = group->children() - 1;
    for (; at >= 0 && !victim; --at) victim = group->child(at);
    if (!victim) return;
    ++at;
    deleteMember(victim);
    // A deleted child leaves the list, and no other entry can lead to it
    // any more; one still in its place is a node no one may delete. (Looking
    // only there keeps a large group's deletion linear.)
    if (at < group->children() && group->child(at) == victim) return;
  }
}

void SceneX::select(SceneMember* m) {
  selection.count = 0;
  if (m) selection.add(m);
}

void SceneX::selectAdd(SceneMember* m) {
  if (m) selection.add(m);
}

void SceneX::selectToggle(SceneMember* m) {
  if (!m) return;
  int i = indexIn(selection, m);
  if (i >= 0)
    selection.del(i, 1, false);
  else
    selection.add(m);
}

void SceneX::selectAddIfNecessary(SceneMember* m) {
  int i = m ? indexIn(selection, m) : -1;
  if (i >= 0)
    moveToFront(selection, i);
  else
    select(m);
}

void SceneX::selectActive(SceneMember* m) {
  if (!m) return;
  int i = indexIn(selection, m);
  if (i < 0)
    selection.insert(m, -1);
  else if (i > 0)
    moveToFront(selection, i);
}

void SceneX::selectRemove(SceneMember* m) {
  int i;
  while ((i = indexIn(selection, m)) >= 0) selection.del(i, 1, false);
}

void SceneX::selectedDelete() {
  // Work on a copy: each deletion takes its member out of the live
  // selection, which is how members already gone (the children of a group
  // selected before them) are recognised and skipped.
  qrArrayClass<SceneMember*> pass(selection);
  for (int i = 0; i < pass.count; ++i) {
    SceneMember* m = pass.data[i];
    if (indexIn(selection, m) < 0) continue;
    if (m->memberType() == SceneMember::kGroup) {
      deleteChildren(DAGNode::asNode(m));
    } else if (m->memberType() == SceneMember::kObject) {
      deleteMember(m);
    }
  }
  selection.count = 0;
  selection.resize(0);
}

Bounds3 SceneX::bounds() {
  Bounds3 box;
  for (qrArrayClass<SceneMember*>* list : {&objects, &lights})
    for (int i = 0; i < list->count; ++i)
      if (DAGNode* node = DAGNode::asNode(list->data[i])) unionBounds(box, node->worldBounds());
  return box;
}
