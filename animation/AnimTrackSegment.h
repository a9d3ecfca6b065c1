// AnimTrackSegment: what a pose and a transition of a track share.
//
// A frame range (inclusive at both ends, held as a first frame and a count),
// a description, the animation version it was made under, the segment's
// animation groups and one element record per animated object, camera or
// group, with the operations on those lists that the track, the derived
// segments and the editors use. The segment owns its groups and records.
#pragma once

#include "core/CommandEnabler.h"
#include "core/CString.h"
#include "core/Matrix4.h"
#include "core/NameTag.h"
#include "core/Vector3.h"
#include "core/qrArrayClass.h"
#include "scene/Transform.h"

class AnimElementCache;
class AnimGroup;
class AnimTrack;
class Camera;
class DAGNode;
class Group;
class Object;
class ObjectX;
class Registry;
class Scene;
class SceneMember;
class SceneX;

class AnimTrackSegment : public CommandEnabler {
 public:
  // The version new segments are made under, and the newest one read.
  static constexpr int kVersionMajor = 4;
  static constexpr int kVersionMinor = 0;
  // The version of a segment block without an "animVersion" line.
  static constexpr int kReadVersionMajor = 3;
  static constexpr int kDescriptionSize = 256;
  // Modes of createAnimateByGroups, as the animation editor offers them.
  enum AnimateBy { kByAll = 0, kByParagraphs = 1, kByLines = 2, kByWords = 3, kByNone = 4 };

  AnimTrackSegment(Scene* scene, AnimTrack* track);
  ~AnimTrackSegment() override;
  AnimTrackSegment(const AnimTrackSegment&) = delete;

  // Version 4.0, clean, no description, no groups or records.
  void Initialize();

  int saveState(CommandIO& io) const override;
  Registry& commandRegistry() const override = 0;
  const char* className() const override { return "AnimTrackSegment"; }
  virtual AnimTrackSegment& operator=(AnimTrackSegment& src);
  virtual void clone(AnimTrack* track, AnimTrackSegment* src, qrArrayClass<Object*>& oldObjects,
                     qrArrayClass<Object*>& newObjects, qrArrayClass<AnimGroup*>& oldGroups,
                     qrArrayClass<NameTag>& newGroupNames);
  // 0 a pose, 1 a transition.
  virtual int getType() = 0;
  virtual void setObjects(qrArrayClass<Object*>& objects) = 0;
  virtual void setCameras(qrArrayClass<Camera*>& cameras) = 0;
  virtual void calculateCache(qrArrayClass<AnimTrackSegment*>& segments, int index, bool force) = 0;
  virtual void copyFrom(int what, AnimTrackSegment* src) = 0;
  virtual void copyValuesFrom(AnimTrackSegment* src) = 0;
  virtual void calculateTweakTransforms(int frame, qrArrayClass<SceneMember*>& members, qrArrayClass<Transform>* list);
  virtual void evaluate(double frame, bool flag) = 0;
  // The transform of record `index` at the frame, computed without changing
  // the scene (visibility only when asked). Poses and transitions compute it
  // from their baked records; a segment that bakes nothing holds the
  // record's first baked or start placement.
  virtual Transform calcFinalTransform(double frame, AnimElementCache* elem, int index, bool useStart,
                                       bool applyVisibility);

  // Frames and description.
  int getFrameStart() const { return frameStart; }
  int getFrameCount() const { return frameCount; }
  int getFrameEnd() const { return frameStart + frameCount - 1; }
  void setFrameStart(int f) { frameStart = f; }
  void setFrameCount(int n) { frameCount = n; }
  const char* getDescription() const { return description; }
  // Unprintable characters become '_', double quotes single ones; at most
  // kDescriptionSize - 1 characters are kept.
  void setDescription(const char* text);

  // Element records.
  AnimElementCache* addElem();
  AnimGroup* addGroup(const char* name);
  qrArrayClass<AnimElementCache*>& getElemList() { return elems; }
  qrArrayClass<AnimGroup*>& getGroupList() { return groups; }
  static AnimElementCache* findElem(qrArrayClass<AnimElementCache*>& list, Object* object, int* index);
  static AnimElementCache* findElem(qrArrayClass<AnimElementCache*>& list, Camera* camera, int* index);
  static AnimElementCache* findElem(qrArrayClass<AnimElementCache*>& list, Group* node, int* index);
  // By the camera reference's node, a camera or a light.
  static AnimElementCache* findCameraElem(qrArrayClass<AnimElementCache*>& list, DAGNode* node, int* index);
  // The record in `list` for the element `record` stands for, by the first
  // of its references that resolves (group, camera, object).
  static AnimElementCache* findSameElement(qrArrayClass<AnimElementCache*>& list, const AnimElementCache* record);
  bool hasObject(Object* object);
  void createElemListForObjects(qrArrayClass<Object*>& objects, qrArrayClass<AnimElementCache*>& out);
  void createElemListForCameras(qrArrayClass<Camera*>& cameras, qrArrayClass<AnimElementCache*>& out);
  void addIfNotFound(Object* object, Object* after, bool placeAfter);
  void deleteObjects(qrArrayClass<Object*>& objects);
  qrArrayClass<Object*> getSegmentObjects();
  qrArrayClass<Group*> getSegmentGroups();
  int setAllToInherited();

  // Inheritance: this segment taking over, element by element, how the
  // previous one left its elements and groups. True when anything changed.
  bool updateBasedOnInheritance(AnimTrackSegment* previous);
  // Some object of `group` inherits here and is in none of this segment's groups.
  bool doIInheritGroupMembers(AnimGroup* group);
  // The editor's commands on selected objects and group nodes; each answers 0.
  int makeIndependent(qrArrayClass<SceneMember*>& members);
  int makeDoAnimate(qrArrayClass<SceneMember*>& members, bool animate);
  int setInheritOn(qrArrayClass<SceneMember*>& members, bool inherit);
  void clearTweakTransforms();
  void clearPositionLists();
  bool hasPositionLists(int i);

  // Copying.
  void copyGroupAndElemListFrom(AnimTrackSegment* src);
  void copyGroupAndElemListFrom(qrArrayClass<AnimElementCache*>& srcElems, qrArrayClass<AnimGroup*>& srcGroups,
                                qrArrayClass<AnimElementCache*>& dstElems, qrArrayClass<AnimGroup*>& dstGroups);
  void copyElemInfo(AnimTrackSegment* src);

  // Lists for the editors and presets.
  void getGroupList(qrArrayClass<CString>& out);
  void getStructureList(qrArrayClass<CString>& out);
  void determineNumberedObjectList(SceneX* scene, qrArrayClass<Object*>& out, qrArrayClass<Object*>& objects);

  // The point a set of members turns about.
  Vector3 manipGetRotationCenter(Scene* scene, qrArrayClass<SceneMember*>& members, qrArrayClass<Matrix4>* list1,
                                 qrArrayClass<Matrix4>* list2);
  void convertToCurrentAnimationVersion();

  // The centre of every record with its `compute` flag at each frame (with
  // the placements just before and after for a transition), for drawing
  // flight paths; records with their `clear` flag lose theirs first. False,
  // with every list cleared, when the user halts a long run.
  bool calcPositionLists(qrArrayClass<bool>& clear, qrArrayClass<bool>& compute, AnimTrackSegment* previous,
                         AnimTrackSegment* next);

  // Start transforms (the track's element reset).
  void setToUngroupedStartTransforms();
  void setStartTransformsFor(qrArrayClass<Object*>& objects);
  void copyStartTransformsFrom(AnimTrackSegment* src);
  // The placement the record's element has at this segment's first frame
  // (last with atEnd), looked up in `list`.
  Transform getStartTransform(qrArrayClass<AnimElementCache*>& list, AnimElementCache* record, bool atEnd,
                              AnimTrackSegment* other);
  Transform getStartTransform(AnimElementCache* record, bool atEnd, AnimTrackSegment* other);
  Transform getEndTransform(AnimElementCache* record, AnimTrackSegment* other);

  // Groups.
  static AnimGroup* findGroup(qrArrayClass<AnimGroup*>& list, Object* object, int* index);
  static AnimGroup* findGroup(qrArrayClass<AnimGroup*>& list, Group* node, int* index);
  // Puts each record's object under the node of the first group holding it
  // (or under the root) and group nodes under the root. `only` is unused.
  void setUpGroupHierarchy(qrArrayClass<AnimElementCache*>& records, qrArrayClass<AnimGroup*>& list,
                           qrArrayClass<Object*>* only);
  AnimGroup* makeGroup(SceneX* scene, const char* name, qrArrayClass<SceneMember*>& members, int groupType);
  void recreateGroups();
  // Groups 3D text by `mode` (AnimateBy); throws a member-missing Failure
  // for an object that shows no text block.
  void createAnimateByGroups(int mode, ObjectX* text, qrArrayClass<AnimTrackSegment*>& segments, int index);
  void deleteAnimateByGroups(qrArrayClass<AnimTrackSegment*>& segments, int index, qrArrayClass<AnimGroup*>& found,
                             bool first);
  void removeEmptyGroups(qrArrayClass<AnimTrackSegment*>& segments, int index);
  void addToGroup(Group* node, qrArrayClass<Object*>& objects);
  void deleteGroup(AnimGroup* group);
  bool isGroupEmpty(AnimGroup* group);
  void removeObjectsFromGroups(qrArrayClass<Object*>& objects);
  void createGroupsIfNecessary();
  void addGroupsBasedOnObjects(qrArrayClass<Group*>& nodes, qrArrayClass<Object*>& objects);
  void addObjectsBasedOnGroups(qrArrayClass<Group*>& nodes, qrArrayClass<Object*>& objects);
  void recalcGroupsFor(qrArrayClass<Group*>& nodes);
  void calcAndStoreGroupCenters();
  Vector3 cacheCalcAndReturnGroupCenter(qrArrayClass<Object*>& objects, bool atEnd);

  bool cacheDirty = false;
  Scene* scene;
  int frameStart = 0;
  int frameCount = 0;
  bool selected = false;
  bool primarySelected = false;
  int versionMajor = kVersionMajor;
  int versionMinor = kVersionMinor;

 protected:
  // Registers the keywords every segment block reads; a derived class
  // calls it from its own registration, with its "end" line.
  void registerSegmentCommands();
  // The derived segment's own record for a nested block of that class, or
  // null when it has none (the read then fails).
  virtual CommandEnabler* nestedRecord(const char*) { return nullptr; }

  char description[kDescriptionSize] = {};
  qrArrayClass<AnimGroup*> groups;
  qrArrayClass<AnimElementCache*> elems;

 private:
  // A group's record inserted at `at` (the end for a negative index), the
  // group appended, the hierarchy set up and the new start placements
  // stored; shared by grouping by hand and by text.
  void attachNewGroup(AnimGroup* group, int at);
  // Deletes group i and its node's record; the objects go back to the root.
  void removeGroupAt(int i);
  // Every record's element back at its start placement.
  void putElementsAtStart();
  // Each record's start placement from its element's live transform.
  void storeStartTransforms(AnimGroup* only);
  // Group type that inherited groups take: hard in a pose, soft in a transition.
  int inheritedGroupType();
  // A group of `previous` whose objects inherit here, carried into this
  // segment with a record at `at`.
  void carryGroupOver(AnimGroup* from, AnimElementCache* fromRecord, int at);

  static int animVersionCommand(CommandIO& io, CommandEnabler* object);
  static int frameStartCommand(CommandIO& io, CommandEnabler* object);
  static int frameEndCommand(CommandIO& io, CommandEnabler* object);
  static int descriptionCommand(CommandIO& io, CommandEnabler* object);
  static int beginCommand(CommandIO& io, CommandEnabler* object);
};
