// Group: the graph node that moves several nodes as one.
//
// Objects, lights and cameras hang below it and its own transform places
// them all. Its block holds only the node lines: each child names the group
// in its own "parent" line.
#pragma once

#include "scene/DAGNode.h"

class Registry;

class Group : public DAGNode {
 public:
  // The prefix of the names the member factory gives groups; the rest of the
  // system recognises group nodes by it.
  static constexpr char kNamePrefix[] = "|TORVA_GROUP";

  Group(Scene* scene, const char* name);
  // A new group of that name with the source's status and local transform,
  // attached to the root; the children are not copied.
  Group(Scene* scene, const char* name, const Group* source);

  Registry& commandRegistry() const override;
  const char* className() const override { return "Group"; }
  int memberType() const override { return kGroup; }
  // Only the group itself: the used-member walk marks every node on its own.
  void determineUsed() override { used = true; }
  SceneMember* copyNamed(Scene* target) const override;

 private:
  void registerGroupCommands();
};
