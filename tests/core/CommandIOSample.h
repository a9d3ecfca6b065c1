// A small stored class for exercising the command stream: a named node with
// a few typed values and nested children, written and read the way every
// stored class is (keyword table, begin/end blocks).
#pragma once

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/Color.h"
#include "core/CommandEnabler.h"
#include "core/CommandIO.h"
#include "core/Registry.h"
#include "core/Vector3.h"

// Reading is driven by keywords: a line's first word picks one of the static readers registered in
// the constructor, which then takes the values from the stream.
class SampleNode : public CommandEnabler {
 public:
  // commandRegistry() hands out this one static table, so all nodes share it however deep they are
  // nested.
  inline static Registry commands{4093};

  char name[256] = "node";
  int count = 0;
  double scale = 1.0;
  Vector3 position = Vector3::zero();
  Color tint{0.f, 0.f, 0.f, 1.f};
  std::vector<std::unique_ptr<SampleNode>> children;

  SampleNode() {
    registerCommand("name", readName);
    registerCommand("count", readCount);
    registerCommand("scale", readScale);
    registerCommand("position", readPosition);
    registerCommand("tint", readTint);
    registerCommand("begin", readBegin);
    registerCommand("end", readEnd);
  }

  Registry& commandRegistry() const override { return commands; }
  const char* className() const override { return "SampleNode"; }

  int saveState(CommandIO& io) const override {
    // The escaping rewrites its buffer in place, so it runs on a copy and the node's own name
    // stays as it is.
    char escaped[kDisplayableNameSize];
    std::strcpy(escaped, name);
    makeDisplayableName(escaped);
    io.writeLine("name \"%s\"", escaped);
    io.writeLine("count %d", count);
    io.writeLine("scale %lf", scale);
    io.writeLine("position %lf %lf %lf", position.x, position.y, position.z);
    io.writeLine("tint %f %f %f %f", tint.r, tint.g, tint.b, tint.a);
    for (const auto& child : children) child->saveWrappedState(io);
    return 0;
  }

  // Everything the node holds, children included, for comparisons.
  std::string describe() const {
    // Six decimals match what saveState prints, so a node and its reloaded copy give the same
    // text: a scale of 1.0000001 is 1.000000 on both sides. Children go inside the parent's
    // brackets, as in [a|...[b|...]], so a child at the wrong depth shows up as a difference.
    char line[600];
    std::snprintf(line, sizeof line, "[%s|%d|%.6f|%.6f,%.6f,%.6f|%.6f,%.6f,%.6f,%.6f", name, count, scale, position.x,
                  position.y, position.z, tint.r, tint.g, tint.b, tint.a);
    std::string s = line;
    for (const auto& child : children) s += child->describe();
    return s + "]";
  }

  // The returned reference stays good as more children are added: growing the vector moves the
  // owning pointers, not the nodes. Names are cut to 255 characters.
  SampleNode& addChild(const char* childName) {
    children.push_back(std::make_unique<SampleNode>());
    std::snprintf(children.back()->name, sizeof children.back()->name, "%s", childName);
    return *children.back();
  }

 private:
  // The cast is unchecked, so o must really be a SampleNode.
  static SampleNode& self(CommandEnabler* o) { return *static_cast<SampleNode*>(o); }
  static int readName(CommandIO& io, CommandEnabler* o) {
    return io.getToken(self(o).name, sizeof self(o).name) == 0 ? 0 : -1;
  }
  static int readCount(CommandIO& io, CommandEnabler* o) { return io.getInt(&self(o).count); }
  static int readScale(CommandIO& io, CommandEnabler* o) { return io.getFloat(&self(o).scale); }
  static int readPosition(CommandIO& io, CommandEnabler* o) { return io.getVector(&self(o).position); }
  static int readTint(CommandIO& io, CommandEnabler* o) { return io.getColor(&self(o).tint, 4); }
  // The new child is called "node" until its own name line is read. Being on top of the stack, it
  // receives the lines that follow until its end line. A missing or different class name is
  // refused before anything is added.
  static int readBegin(CommandIO& io, CommandEnabler* o) {
    char cls[256];
    if (io.getToken(cls, sizeof cls) != 0 || std::strcmp(cls, "SampleNode") != 0) return -1;
    // The stack gets a plain pointer; the parent's children vector owns the node.
    io.stackPush(&self(o).addChild("node"));
    return 0;
  }
  // The class name is checked before the pop, so a mismatched end leaves the stack as it was.
  static int readEnd(CommandIO& io, CommandEnabler* o) {
    char cls[256];
    if (io.getToken(cls, sizeof cls) != 0 || std::strcmp(cls, self(o).className()) != 0) return -1;
    io.stackPop();
    return 0;
  }
};
