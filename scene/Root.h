// Root: the top node of every scene graph, named "root".
//
// The scene makes it first and holds it apart from the member lists; every
// other node is attached to it when built, and nodes whose group goes fall
// back to it. It is never written to files.
#pragma once

#include "scene/DAGNode.h"

class Registry;

class Root : public DAGNode {
 public:
  explicit Root(Scene* scene);

  Registry& commandRegistry() const override;
  const char* className() const override { return "Root"; }
  int memberType() const override { return kRoot; }
  void determineUsed() override { used = true; }

 private:
  // "name" read with the root on top of the stream names the scene.
  static int sceneNameCommand(CommandIO& io, CommandEnabler* object);
};
