// AnimElementCache: a segment's record of one animated element.
//
// One object, one camera (or light) or one animation group's node: exactly
// one of the three references names it. The record keeps the element's
// placement when its segment begins, the user's tweaks on top of the
// computed motion, the two flags that chain segments together and what
// baking produced (a transform and a centre per frame). Baked lists are
// never written: they are rebuilt after loading.
#pragma once

#include "core/CommandEnabler.h"
#include "core/NameTag.h"
#include "core/Vector3.h"
#include "core/qrArrayClass.h"
#include "scene/CameraCache.h"
#include "scene/Transform.h"

class AnimGroup;
class AnimTrackSegment;
class Camera;
class DAGNode;
class Group;
class Object;
class Registry;
class Scene;

class AnimElementCache : public CommandEnabler {
 public:
  AnimElementCache(Scene* scene, int versionMajor, int versionMinor);
  AnimElementCache(const AnimElementCache&) = delete;

  // Both flags set, baked transforms gone, camera tweak and arch reversal off.
  void Initialize();

  int saveState(CommandIO& io) const override;
  Registry& commandRegistry() const override;
  const char* className() const override { return "AnimElementCache"; }

  // Null gives the unresolved placeholder.
  void setObject(Object* o);
  void setCamera(Camera* c);
  void setGroup(Group* g);
  // The element the reference leads to now, or null.
  Object* getObject() const;
  Camera* getCamera() const;
  // The camera reference's node: a camera or a light.
  DAGNode* getCameraNode() const;
  Group* getGroup() const;
  // The element's node: object, camera, group, in that order.
  DAGNode* getElementNode() const;

  bool getIsInherited(qrArrayClass<AnimTrackSegment*>&, int) const { return isInherited; }
  void setIsInherited(bool b) { isInherited = b; }
  // Also carries the value to the records of the objects of this group's
  // animation group in the segment.
  void setIsInherited(AnimTrackSegment* segment, bool b);
  // Whether the element moves, following inheritance back through the
  // track's segments up to `index`.
  bool getIsAnimated(qrArrayClass<AnimTrackSegment*>& segments, int index) const;
  // Takes `from`'s animated flag; true when it changed.
  bool copyInheritedItems(AnimElementCache* from);

  qrArrayClass<Transform>& getTransforms() { return transforms; }
  qrArrayClass<Vector3>& getPositions() { return positions; }
  Transform* getTransform(int i);
  // Entry i, clamped to the last; null for a negative i or no entries.
  Transform* evaluate(int i);
  Transform* getFirstOrStartTransform();
  Transform* getEndTransform();
  Vector3* getPosition(int i);
  void addTransform(Transform& t) { transforms.add(t); }
  void addPosition(Vector3& p) { positions.add(p); }
  void clearTransforms();
  void clearPositions() { positions.count = 0; }

  // The live local transform of the element's member; one shared default
  // transform when no reference resolves.
  Transform& getLocalTransform();
  void copyPivotFrom(AnimElementCache* from);
  // The visibility factor of the element's objects: every object below a
  // group's node, or the object itself; a camera has none.
  void setVisibility(double v);

  Transform& applyTweak(Transform& t);
  Transform& undoTweak(Transform& t);
  // Removes a path action's contribution the way undoTweak removes the tweak.
  Transform& undoAction(Transform& t, Transform& action);

  void copyInfo(AnimElementCache& from, bool unused = false);
  // Into a freshly made record, possibly of another scene: the references
  // are taken again by name in this record's scene.
  AnimElementCache& operator=(AnimElementCache& from);
  // Within one scene: the references as they are, baked transforms replaced.
  void almostEqualOp(AnimElementCache& from);
  void clone(qrArrayClass<Object*>& oldObjects, qrArrayClass<Object*>& newObjects, qrArrayClass<AnimGroup*>& oldGroups,
             qrArrayClass<NameTag>& newGroupNames);

  // The record's fields; poses and transitions bake into them directly.
  Scene* scene;
  bool isInherited = true;
  bool isAnimated = true;
  int versionMajor;
  int versionMinor;
  NameTag group;
  NameTag object;
  NameTag camera;
  Transform startTransform{"trs", "xyz"};
  qrArrayClass<Transform> transforms;
  CameraCache cameraCache;
  bool tweakCameraCacheUsed = false;
  CameraCache tweakCameraCache;
  // Its scale components are never 0: undoing the tweak divides by them.
  Transform tweakTransform{"trs", "xyz"};
  bool reverseArch = false;
  qrArrayClass<Vector3> positions;

 private:
  void registerCommands();
  // The correction a version-3 record of an extruded object needs once its
  // start origin is known.
  void correctOldOrigin();

  static int groupCommand(CommandIO& io, CommandEnabler* object);
  static int objectCommand(CommandIO& io, CommandEnabler* object);
  static int cameraCommand(CommandIO& io, CommandEnabler* object);
  static int startOriginCommand(CommandIO& io, CommandEnabler* object);
  static int tweakScaleCommand(CommandIO& io, CommandEnabler* object);
};
