/*
 * Builds group nodes, new or copied from a source, and registers their keyword handlers in one
 * table shared by all groups.
 */
#include "scene/Group.h"

#include "core/Registry.h"

Group::Group(Scene* scene, const char* name) : DAGNode(scene, kGroup, name) {
  registerGroupCommands();
  transform.setOperationPriority("trs");
}

// No operation order is set here, so the one left by DAGNode's copying constructor stands.
Group::Group(Scene* scene, const char* name, const Group* source) : DAGNode(scene, kGroup, name, source) {
  registerGroupCommands();
}

void Group::registerGroupCommands() {
  registerAllCommands();
  registerCommand("end", endCommand);
}

Registry& Group::commandRegistry() const {
  static Registry commands(64);
  return commands;
}

SceneMember* Group::copyNamed(Scene* target) const { return new Group(target, name(), this); }
