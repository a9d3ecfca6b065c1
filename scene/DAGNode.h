// DAGNode: a scene member that takes part in the scene graph.
//
// Holds its local Transform, the world matrix recomputed from the parent
// chain on every request, its parent and children by name and a status word.
// Every node but the root is attached to the root when it is built.
#pragma once

#include <functional>

#include "core/Bounds3.h"
#include "core/Matrix4.h"
#include "scene/DAGNodeChildren.h"
#include "scene/SceneMember.h"
#include "scene/Transform.h"

struct Ray;

class DAGNode : public SceneMember {
 public:
  // Status bits.
  static constexpr unsigned kDisabled = 1;     // switched off
  static constexpr unsigned kNotRendered = 2;  // left out of rendering (hidden or solo tracks)

  DAGNode(Scene* scene, int kind, const char* name);
  // A copy of source's base part, status and local transform under the copy
  // mode, attached to the root; parent and children are not carried over.
  DAGNode(Scene* scene, int kind, const DAGNode* source, int mode);
  // The same as a new member named `name`.
  DAGNode(Scene* scene, int kind, const char* name, const DAGNode* source);
  ~DAGNode() override;

  int saveState(CommandIO& io) const override;
  void registerAllCommands() override;

  // Copies status and the local transform; parent and children stay.
  virtual void assign(const DAGNode& other);
  virtual Transform& localTransform() { return transform; }
  // A copy of the local transform whose matrix is the world matrix.
  virtual Transform calcWorldTransform();
  // Recomputes the world matrix from the parent chain; an object whose
  // matrix changes on the way has its world arrays marked stale.
  virtual const Matrix4& worldMatrix();
  virtual bool intersects(Ray& ray);
  // A plain node has no extent: the box at the local origin.
  virtual Bounds3 localBounds(int level);
  // localBounds(0) carried through the world matrix; empty for an empty box.
  virtual Bounds3 worldBounds();
  int rebuildTransform();

  DAGNode* parent() const;
  const NameTag& getParentTag() const { return parentTag; }
  int children() const { return childTags.count(); }
  DAGNode* child(int i) const;
  const NameTag& childTag(int i) const { return childTags.at(i); }
  void addChild(const char* name);
  void addChild(const NameTag& tag);
  void removeChild(const NameTag& tag);

  // Re-parents keeping the world placement. Throws a member-missing Failure
  // (kTorvaError), with the node left where it was, when the name leads to no
  // node or the move would put the node under itself.
  void setParent(const NameTag& newParent);
  void setParent(const char* name);
  // Attaches without touching the local transform (the "parent" line).
  void attachTo(const NameTag& newParent);

  void setStatus(int on, unsigned bits);
  unsigned getStatus() const { return status; }
  bool isEnabled() const { return (status & kDisabled) == 0; }
  bool isEnabledForRendering() const { return (status & (kDisabled | kNotRendered)) == 0; }
  bool isRoot() const { return memberType() == kRoot; }
  bool isSelected() const;
  bool isActiveObject() const;

  // Moves the pivot to the centre of the children's world box (in the z = 0
  // plane when flat) without moving the node; -1 without children.
  int computePivotFromChildren(bool flat);

  // The graph node a member is, or none.
  static DAGNode* asNode(SceneMember* member);
  static DAGNode* asNode(void* entryData);

 protected:
  // The keywords every graph node reads.
  static int enabledCommand(CommandIO& io, CommandEnabler* object);
  static int translateCommand(CommandIO& io, CommandEnabler* object);
  static int rotateCommand(CommandIO& io, CommandEnabler* object);
  static int scaleCommand(CommandIO& io, CommandEnabler* object);
  static int originCommand(CommandIO& io, CommandEnabler* object);
  static int parentCommand(CommandIO& io, CommandEnabler* object);

  // A local box carried through the world matrix; empty for an empty box.
  Bounds3 worldBoxOf(const Bounds3& local);

  Transform transform;
  Matrix4 world;
  NameTag parentTag;
  DAGNodeChildren childTags;
  unsigned status = 0;

 private:
  // The node a tag leads to when it may become this node's parent: none
  // for a missing node, this node itself or one of its descendants.
  DAGNode* parentCandidate(const NameTag& tag);
  // Links this node under `target` by tag, leaving the old parent.
  void link(DAGNode* target, const NameTag& tag);
  // Visits this node and its parents upwards, stopping before a node seen
  // already (a damaged graph may loop) or when `visit` returns false.
  void walkUp(const std::function<bool(DAGNode*)>& visit);
  // Hands the children to this node's parent (or the root) on deletion.
  void releaseChildren();
  void attachToRoot();

  // This node's slot in its parent's child list, as the parent gave it.
  int slotInParent = -1;
};

// The segment test of picking: whether ray.p0 + t (ray.p1 - ray.p0), t in
// [0, 1], meets the box.
bool intersect(const Bounds3& box, const Ray& ray);
