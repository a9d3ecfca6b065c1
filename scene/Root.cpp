/*
 * Lets a "name" line handled by the root rename the scene through setName, leaving the root's own
 * name as it is; all roots share one command registry.
 */
#include "scene/Root.h"

#include "core/CommandIO.h"
#include "core/Registry.h"
#include "scene/Scene.h"

Root::Root(Scene* scene) : DAGNode(scene, kRoot, "root") {
  registerAllCommands();
  registerCommand("name", sceneNameCommand);
}

Registry& Root::commandRegistry() const {
  static Registry commands(64);
  return commands;
}

int Root::sceneNameCommand(CommandIO& io, CommandEnabler* object) {
  char name[kNameSize];
  if (io.getToken(name, sizeof name) != 0) return -1;
  static_cast<Root*>(object)->scene()->setName(name);
  return 0;
}
