// AnimGroup: several objects that move as one element of a segment.
//
// The group names a scene Group node; while the segment animates, its
// objects hang below that node so that one element record (the node's)
// moves them all. Node and objects are held by name. The node belongs to
// the scene and outlives the group; the group only puts its objects back
// under the scene root when it goes.
#pragma once

#include "core/CommandEnabler.h"
#include "core/NameTag.h"
#include "core/qrArrayClass.h"

class Group;
class Object;
class Registry;
class Scene;
class SceneX;

class AnimGroup : public CommandEnabler {
 public:
  enum GroupType { kSoft = 0, kHard = 1 };

  // Takes the scene's group of that name, or makes a Group node of that
  // name when there is none.
  AnimGroup(Scene* scene, const char* name, int groupType);
  // A group about to be read: no node until its "groupName" line names one,
  // so reading leaves no node of its own behind.
  struct ForReading {};
  AnimGroup(Scene* scene, ForReading);
  ~AnimGroup() override;
  AnimGroup(const AnimGroup&) = delete;

  int saveState(CommandIO& io) const override;
  Registry& commandRegistry() const override;
  const char* className() const override { return "AnimGroup"; }

  Group* getGroup() const;
  // The node's name, or null when the reference leads to no node.
  const char* getGroupName() const;
  void setGroup(Group* node);
  // Makes the node when the group's name leads to nothing.
  void makeTheGroup();

  bool findObject(Object* object, int* index) const;
  bool findAnyObject(qrArrayClass<Object*>& objects, int* index) const;
  // The members as objects, in order; null for a name that leads to none.
  qrArrayClass<Object*> getObjectList() const;
  int memberCount() const { return members.count; }

  // -1 (nothing added) for a member, else 0.
  int addObject(Object* object);
  // Next to the first member that is `after`: 1, or 0 when `after` is no member.
  int addObject(Object* object, Object* after, bool placeAfter);
  void addObjects(qrArrayClass<Object*>& objects);
  void setObjects(qrArrayClass<Object*>& objects);
  // -1 for no member, else 0.
  int removeObject(Object* object);
  // Each goes back under the scene root and leaves the group.
  void removeObjects(qrArrayClass<Object*>& objects);
  // Leave the group where they are.
  void deleteObjects(qrArrayClass<Object*>& objects);

  void setUpHierarchy();
  void dismantle();
  // With reset the node gets a fresh placement pivoting on the objects'
  // centre; without, it moves so that its pivot sits on that centre.
  void calcAndStoreGroupCenter(bool reset);
  void determineNumberedMemberList(SceneX* scene, qrArrayClass<Object*>& out) const;

  AnimGroup& operator=(AnimGroup& src);
  bool operator==(const AnimGroup& other) const;
  void clone(AnimGroup* src, qrArrayClass<Object*>& oldObjects, qrArrayClass<Object*>& newObjects,
             qrArrayClass<AnimGroup*>& oldGroups, qrArrayClass<NameTag>& newGroupNames);

  Scene* scene;
  NameTag group;
  qrArrayClass<NameTag> members;
  int groupType;
  bool autoGroup = false;

 private:
  void registerCommands();

  static int groupNameCommand(CommandIO& io, CommandEnabler* object);
  static int groupTypeCommand(CommandIO& io, CommandEnabler* object);
  static int autoGroupCommand(CommandIO& io, CommandEnabler* object);
  static int groupObjectCommand(CommandIO& io, CommandEnabler* object);
};
