// Shared pieces of the animation record tests: writing a record's block to
// text, reading a block back into a record, and a concrete segment (the
// segment base is abstract) whose evaluation puts every element at its
// start placement.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "animation/AnimElementCache.h"
#include "animation/AnimGroup.h"
#include "animation/AnimTrackSegment.h"
#include "core/CommandEnabler.h"
#include "core/MemCmdIO.h"
#include "core/Registry.h"
#include "platform/memory/MemoryManager.h"
#include "geometry/ObjDB.h"
#include "scene/DAGNode.h"
#include "scene/Object.h"
#include "tests/animation/AnimRecordText.h"

namespace animtest {

// The record's whole block, "begin" and "end" lines included.
inline std::string write(const CommandEnabler& record, bool numbered = false) {
  Handle h = NewHandleClear(64);
  std::string text;
  {
    MemCmdIO io(nullptr);
    io.setIndexFlag(numbered);
    io.openOutput(h, 0);
    record.saveWrappedState(io);
    text.assign(*h, static_cast<size_t>(io.outputOffset()));
  }
  DisposeHandle(h);
  return text;
}

// The lines after the block's "begin" line.
inline std::string body(const std::string& block) { return block.substr(block.find('\n') + 1); }

// Reads the lines (a block after its "begin" line, with its "end" line)
// into the record; answers the number of lines refused.
inline int read(CommandEnabler& record, const std::string& lines, bool numbered = false) {
  return anim_test::readBlockLines(record, lines, numbered).refused;
}

// An object with a box of its own (-1 to 1 on every axis), so that group
// centres follow from where the objects stand.
class Box : public Object {
 public:
  inline static Registry commands{64};

  Box(Scene* scene, const char* name) : Object(scene, name) {
    mesh.addVertex(Vector3(-1, -1, -1));
    mesh.addVertex(Vector3(1, 1, 1));
    registerAllCommands();
    registerCommand("end", endCommand);
  }
  Registry& commandRegistry() const override { return commands; }
  const char* className() const override { return "Box"; }
  void determineUsed() override { used = true; }
  void makeDirty(int) override {}
  GeometryInterface* geometry(int, unsigned*) override { return &mesh; }
  Bounds3 localBounds(int) override { return Bounds3(Vector3(-1, -1, -1), Vector3(1, 1, 1)); }

  ObjDB mesh;
};

// A segment that holds its elements at their start placements.
class TestSegment : public AnimTrackSegment {
 public:
  inline static Registry commands{64};

  explicit TestSegment(Scene* home, int kind = 0) : AnimTrackSegment(home, nullptr), type(kind) {
    registerSegmentCommands();
  }
  using AnimTrackSegment::operator=;

  Registry& commandRegistry() const override { return commands; }
  const char* className() const override { return "TestSegment"; }
  int getType() override { return type; }
  void setObjects(qrArrayClass<Object*>& objects) override { createElemListForObjects(objects, elems); }
  void setCameras(qrArrayClass<Camera*>& cameras) override { createElemListForCameras(cameras, elems); }
  void calculateCache(qrArrayClass<AnimTrackSegment*>&, int, bool) override { cacheDirty = false; }
  void copyFrom(int, AnimTrackSegment*) override {}
  void copyValuesFrom(AnimTrackSegment*) override {}
  void evaluate(double, bool) override {
    for (int i = 0; i < elems.count; ++i)
      if (DAGNode* node = elems.data[i]->getElementNode()) node->localTransform() = elems.data[i]->startTransform;
  }

  int type;
};

}  // namespace animtest
