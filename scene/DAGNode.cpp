#include "scene/DAGNode.h"

#include "core/CommandIO.h"
#include "core/Registry.h"
#include "scene/Object.h"
#include "scene/Ray.h"
#include "scene/Scene.h"
#include "scene/unionBounds.h"

namespace {

// Parent chains are a few levels deep; anything longer is a damaged graph,
// walked no further so that a cycle cannot hang or overflow the stack.
constexpr int kMaxDepth = 4096;

constexpr char kRootName[] = "root";

}  // namespace

DAGNode* DAGNode::asNode(SceneMember* member) { return dynamic_cast<DAGNode*>(member); }

DAGNode* DAGNode::asNode(void* entryData) { return asNode(static_cast<SceneMember*>(entryData)); }

DAGNode::DAGNode(Scene* scene, int kind, const char* name)
    : SceneMember(scene, kind, name), transform("trs", "xyz"), world(Matrix4::identity()) {
  childTags.step = 10;
  if (kind != kRoot) attachToRoot();
}

DAGNode::DAGNode(Scene* scene, int kind, const DAGNode* source, int mode)
    : SceneMember(scene, kind, source, mode),
      transform(source->transform),
      world(Matrix4::identity()),
      status(source->status) {
  childTags.step = 10;
  attachToRoot();
}

DAGNode::DAGNode(Scene* scene, int kind, const char* name, const DAGNode* source)
    : SceneMember(scene, kind, name), transform(source->transform), world(Matrix4::identity()), status(source->status) {
  childTags.step = 10;
  attachToRoot();
}

DAGNode::~DAGNode() {
  releaseChildren();
  if (DAGNode* p = parent()) p->removeChild(getNameTag());
}

void DAGNode::attachToRoot() { setParent(kRootName); }

void DAGNode::releaseChildren() {
  Registry& registry = scene()->memberRegistry();
  NameTag heir = parentTag;
  if (!parentCandidate(heir)) heir = NameTag(&registry, kRootName);
  while (childTags.count > 0) {
    const int last = childTags.count - 1;
    DAGNode* c = child(last);
    if (c && c != this && c->parent() == this) {
      // The children keep their world placement under our parent; failing
      // that under the root; failing that they are left without a parent.
      try {
        c->setParent(heir);
      } catch (void*) {
        try {
          c->setParent(kRootName);
        } catch (void*) {
          c->parentTag = NameTag();
        }
      }
    }
    if (childTags.count > last) {
      childTags.data[last] = NameTag();
      childTags.count = last;
    }
  }
}

void DAGNode::assign(const DAGNode& other) {
  status = other.status;
  transform = other.transform;
}

Transform DAGNode::calcWorldTransform() {
  Transform t = transform;
  t.setMatrix(worldMatrix());
  return t;
}

const Matrix4& DAGNode::worldMatrix() {
  // The chain from this node up to the top, stopping before any node seen
  // already.
  qrArrayClass<DAGNode*> chain;
  for (DAGNode* n = this; n && chain.count < kMaxDepth;) {
    chain.add(n);
    DAGNode* p = n->parent();
    for (int i = 0; p && i < chain.count; ++i)
      if (chain.data[i] == p) p = nullptr;
    n = p;
  }
  DAGNode* top = chain.data[chain.count - 1];
  top->world = top->localTransform().matrix();
  for (int i = chain.count - 2; i >= 0; --i) {
    DAGNode* n = chain.data[i];
    n->world = n->localTransform().matrix() * chain.data[i + 1]->world;
    if (n->memberType() == kObject)
      if (Object* object = dynamic_cast<Object*>(n)) object->makeDirty(Object::kWorldStale);
  }
  return world;
}

int DAGNode::rebuildTransform() {
  worldMatrix();
  return 0;
}

bool DAGNode::intersects(Ray& ray) {
  Matrix4 toLocal = worldMatrix();
  // A node squeezed flat has no inside to hit.
  if (toLocal.invert() != 0) return false;
  Ray local = ray;
  local.p0 = toLocal * ray.p0;
  local.p1 = toLocal * ray.p1;
  return intersect(localBounds(0), local);
}

Bounds3 DAGNode::localBounds(int) { return Bounds3(Vector3::zero(), Vector3::zero()); }

Bounds3 DAGNode::worldBounds() { return worldBoxOf(localBounds(0)); }

Bounds3 DAGNode::worldBoxOf(const Bounds3& local) {
  Bounds3 box;
  if (local.isNull()) return box;
  Vector3 corners[8];
  local.getBoundingBox(corners);
  const Matrix4& m = worldMatrix();
  for (const Vector3& c : corners) box.expand(m * c);
  return box;
}

DAGNode* DAGNode::parent() const { return asNode(parentTag.data()); }

DAGNode* DAGNode::child(int i) const {
  if (i < 0 || i >= childTags.count) return nullptr;
  return asNode(childTags.data[i].data());
}

void DAGNode::addChild(const char* name) { childTags.add(NameTag(&scene()->memberRegistry(), name)); }

void DAGNode::addChild(const NameTag& tag) { childTags.add(tag); }

void DAGNode::removeChild(const NameTag& tag) {
  for (int i = 0; i < childTags.count; ++i) {
    if (childTags.data[i] == tag) {
      childTags.del(i, 1, false);
      // The slot left behind past the count would keep its reference.
      childTags.data[childTags.count] = NameTag();
      return;
    }
  }
}

DAGNode* DAGNode::parentCandidate(const NameTag& tag) {
  DAGNode* target = asNode(tag.data());
  int depth = 0;
  for (DAGNode* n = target; n && depth < kMaxDepth; n = n->parent(), ++depth)
    if (n == this) return nullptr;
  return target;
}

void DAGNode::link(DAGNode* target, const NameTag& tag) {
  NameTag newParent(tag);  // tag may live in a list the move changes
  if (DAGNode* current = parent()) current->removeChild(getNameTag());
  target->childTags.add(getNameTag());
  parentTag = newParent;
}

void DAGNode::setParent(const NameTag& newParent) {
  // The new parent is found before anything changes, so a failure leaves
  // the node attached where it was.
  DAGNode* target = parentCandidate(newParent);
  if (!target) throw static_cast<void*>(nullptr);
  if (!parent()) {
    link(target, newParent);
    return;
  }
  const Matrix4 w = worldMatrix();
  link(target, newParent);
  Matrix4 toParent = target->worldMatrix();
  // Under a parent squeezed flat no local placement keeps the world one:
  // the local transform stays as it is.
  if (toParent.invert() != 0) return;
  const Matrix4 local = w * toParent;
  const Matrix4& current = transform.matrix();
  if (error(local, current) > 0.0001 || distance(local.origin(), current.origin()) > 0.001) transform.setMatrix(local);
}

void DAGNode::setParent(const char* name) { setParent(NameTag(&scene()->memberRegistry(), name)); }

void DAGNode::attachTo(const NameTag& newParent) {
  DAGNode* target = parentCandidate(newParent);
  if (!target) throw static_cast<void*>(nullptr);
  link(target, newParent);
}

void DAGNode::setStatus(int on, unsigned bits) {
  if (on)
    status |= bits;
  else
    status &= ~bits;
}

bool DAGNode::isSelected() const {
  Scene* s = scene();
  for (int i = 0; i < s->selectedCount(); ++i)
    if (s->selected(i) == this) return true;
  return false;
}

bool DAGNode::isActiveObject() const { return scene()->active() == this; }

int DAGNode::computePivotFromChildren(bool flat) {
  if (childTags.count == 0) return -1;
  const Matrix4 keep = transform.matrix();
  Bounds3 box;
  for (int i = 0; i < childTags.count; ++i)
    if (DAGNode* c = child(i)) unionBounds(box, c->worldBounds());
  // Children without extent give no centre: the pivot stays.
  if (box.isNull()) return 0;
  if (flat) box.minZ = box.maxZ = 0.0;
  const Vector3 centre((box.minX + box.maxX) / 2, (box.minY + box.maxY) / 2, (box.minZ + box.maxZ) / 2);
  Matrix4 toLocal = worldMatrix();
  if (toLocal.invert() != 0) return 0;
  transform.setOrigin(toLocal * centre);
  transform.setMatrix(keep);
  return 0;
}
