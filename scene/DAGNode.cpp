#include "scene/DAGNode.h"

#include <cstring>
#include <unordered_set>
#include <vector>

#include "core/CommandIO.h"
#include "core/Failure.h"
#include "core/Registry.h"
#include "scene/Object.h"
#include "scene/Ray.h"
#include "scene/Scene.h"
#include "scene/unionBounds.h"

namespace {

// Chains up to this length are checked for loops by looking back along
// them; longer ones (deeply nested groups) keep a set of the nodes seen.
constexpr size_t kShortChain = 32;

constexpr char kRootName[] = "root";
constexpr char kNoParent[] = "no parent of that name outside the node";

}  // namespace

DAGNode* DAGNode::asNode(SceneMember* member) { return dynamic_cast<DAGNode*>(member); }

DAGNode* DAGNode::asNode(void* entryData) { return asNode(static_cast<SceneMember*>(entryData)); }

DAGNode::DAGNode(Scene* scene, int memberKind, const char* name)
    : SceneMember(scene, memberKind, name), transform("trs", "xyz"), world(Matrix4::identity()) {
  if (memberKind != kRoot) attachToRoot();
}

DAGNode::DAGNode(Scene* scene, int memberKind, const DAGNode* source, int mode)
    : SceneMember(scene, memberKind, source, mode),
      transform(source->transform),
      world(Matrix4::identity()),
      status(source->status) {
  attachToRoot();
}

DAGNode::DAGNode(Scene* scene, int memberKind, const char* name, const DAGNode* source)
    : SceneMember(scene, memberKind, name),
      transform(source->transform),
      world(Matrix4::identity()),
      status(source->status) {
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
  while (childTags.count() > 0) {
    const int last = childTags.count() - 1;
    DAGNode* c = child(last);
    if (c && c != this && c->parent() == this) {
      // The children keep their world placement under our parent; failing
      // that under the root; failing that they are left without a parent.
      try {
        c->setParent(heir);
      } catch (const Failure&) {
        try {
          c->setParent(kRootName);
        } catch (const Failure&) {
          c->parentTag = NameTag();
        }
      }
    }
    if (childTags.count() > last) childTags.removeAt(last);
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

void DAGNode::walkUp(const std::function<bool(DAGNode*)>& visit) {
  std::vector<DAGNode*> chain;
  std::unordered_set<DAGNode*> seen;
  for (DAGNode* n = this; n; n = n->parent()) {
    bool repeat = false;
    if (chain.size() < kShortChain) {
      for (DAGNode* m : chain) repeat = repeat || m == n;
    } else {
      if (seen.empty()) seen.insert(chain.begin(), chain.end());
      repeat = !seen.insert(n).second;
    }
    if (repeat || !visit(n)) return;
    chain.push_back(n);
  }
}

const Matrix4& DAGNode::worldMatrix() {
  // The chain from this node up to the top, stopping before any node seen
  // already.
  std::vector<DAGNode*> chain;
  walkUp([&chain](DAGNode* n) {
    chain.push_back(n);
    return true;
  });
  for (int i = static_cast<int>(chain.size()) - 1; i >= 0; --i) {
    DAGNode* n = chain[i];
    const Matrix4 local = n->localTransform().matrix();
    const Matrix4 placed = i + 1 < static_cast<int>(chain.size()) ? local * chain[i + 1]->world : local;
    // An object's world arrays were made with the matrix it held: they stand
    // while the new one is the same bit for bit.
    if (std::memcmp(&placed, &n->world, sizeof placed) == 0) continue;
    n->world = placed;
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
  if (i < 0 || i >= childTags.count()) return nullptr;
  return asNode(childTags.at(i).data());
}

void DAGNode::addChild(const char* name) { childTags.add(NameTag(&scene()->memberRegistry(), name)); }

void DAGNode::addChild(const NameTag& tag) { childTags.add(tag); }

void DAGNode::removeChild(const NameTag& tag) {
  // A node under this one knows its slot here; any other tag is looked for.
  DAGNode* node = asNode(tag.data());
  if (!childTags.remove(tag, node ? node->slotInParent : -1)) return;
  childTags.compactIfSparse([this](const NameTag& moved, int slot) {
    DAGNode* c = asNode(moved.data());
    if (c && c->parent() == this) c->slotInParent = slot;
  });
}

DAGNode* DAGNode::parentCandidate(const NameTag& tag) {
  DAGNode* target = asNode(tag.data());
  if (!target || target == this) return nullptr;
  // Only a node with children can be above the target. A node read from a
  // file has none yet when its "parent" line comes, so reading deep groups
  // does not walk the chain above every node.
  if (childTags.count() == 0) return target;
  bool underThis = false;
  target->walkUp([this, &underThis](DAGNode* n) {
    underThis = n == this;
    return !underThis;
  });
  return underThis ? nullptr : target;
}

void DAGNode::link(DAGNode* target, const NameTag& tag) {
  NameTag newParent(tag);  // tag may live in a list the move changes
  if (DAGNode* current = parent()) current->removeChild(getNameTag());
  slotInParent = target->childTags.add(getNameTag());
  parentTag = newParent;
}

void DAGNode::setParent(const NameTag& newParent) {
  // The new parent is found before anything changes, so a failure leaves
  // the node attached where it was.
  DAGNode* target = parentCandidate(newParent);
  if (!target) throw Failure::memberMissing(kNoParent);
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
  if (!target) throw Failure::memberMissing(kNoParent);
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
  if (childTags.count() == 0) return -1;
  const Matrix4 keep = transform.matrix();
  Bounds3 box;
  for (int i = 0; i < childTags.count(); ++i)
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
