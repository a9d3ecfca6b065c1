// Member classes for exercising the scene: a renderable stand-in with a box
// of its own, and plain members of the non-graph kinds. Each refers to one
// other member by name, so that used-member walks, forward references and
// renames can be watched. They join the member factory the way every later
// member class does.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/CommandIO.h"
#include "core/MemCmdIO.h"
#include "core/Registry.h"
#include "platform/memory/MemoryManager.h"
#include "scene/MemberFactory.h"
#include "scene/Object.h"
#include "scene/SceneText.h"
#include "scene/SceneX.h"

namespace scenetest {

// Writes the "uses" line of a member whose reference was set.
inline void writeUses(CommandIO& io, const NameTag& ref) {
  if (ref.registry() == &NameTag::defaultRegistry) return;
  char shown[CommandEnabler::kDisplayableNameSize];
  SceneMember::displayName(ref.name(), shown);
  io.writeLine("uses \"%s\"\n", shown);
}

class Marker : public Object {
 public:
  inline static Registry commands{64};

  Bounds3 box{Vector3(-1, -1, -1), Vector3(1, 1, 1)};
  NameTag ref;
  int dirty = 0;

  Marker(Scene* scene, const char* name) : Object(scene, name) { registerMarkerCommands(); }
  Marker(Scene* scene, const Marker* source, int mode) : Object(scene, source, mode), box(source->box) {
    registerMarkerCommands();
    if (source->ref.registry() != &NameTag::defaultRegistry)
      ref = NameTag(&scene->memberRegistry(), source->ref.name());
  }

  Registry& commandRegistry() const override { return commands; }
  const char* className() const override { return "Marker"; }
  void determineUsed() override {
    used = true;
    if (auto* m = static_cast<SceneMember*>(ref.data())) m->determineUsed();
  }
  void makeDirty(int bits) override { dirty |= bits; }
  Bounds3 localBounds(int) override { return box; }
  int saveState(CommandIO& io) const override {
    DAGNode::saveState(io);
    writeUses(io, ref);
    return 0;
  }
  SceneMember* copyNamed(Scene* target) const override {
    auto* copy = new Marker(target, name());
    copy->assign(*this);
    copy->box = box;
    if (ref.registry() != &NameTag::defaultRegistry) copy->ref = NameTag(&target->memberRegistry(), ref.name());
    return copy;
  }

 private:
  void registerMarkerCommands() {
    registerAllCommands();
    registerCommand("uses", usesCommand);
    registerCommand("end", endCommand);
  }
  static int usesCommand(CommandIO& io, CommandEnabler* object) {
    char token[256];
    if (io.getToken(token, sizeof token) != 0) return -1;
    auto* self = static_cast<Marker*>(object);
    self->ref = NameTag(&self->scene()->memberRegistry(), token);
    return 0;
  }
};

// A member of a non-graph kind, its class word standing for the kind.
class Plain : public SceneMember {
 public:
  inline static Registry commands{64};

  const char* word;
  NameTag ref;

  Plain(Scene* scene, const char* name, int memberKind, const char* classWord)
      : SceneMember(scene, memberKind, name), word(classWord) {
    registerAllCommands();
    registerCommand("uses", usesCommand);
    registerCommand("end", endCommand);
  }

  Registry& commandRegistry() const override { return commands; }
  const char* className() const override { return word; }
  void determineUsed() override {
    used = true;
    if (auto* m = static_cast<SceneMember*>(ref.data())) m->determineUsed();
  }
  int saveState(CommandIO& io) const override {
    SceneMember::saveState(io);
    writeUses(io, ref);
    return 0;
  }
  void uses(const char* name) { ref = NameTag(&scene()->memberRegistry(), name); }
  SceneMember* copyNamed(Scene* target) const override {
    auto* copy = new Plain(target, name(), memberType(), word);
    if (ref.registry() != &NameTag::defaultRegistry) copy->uses(ref.name());
    return copy;
  }

 private:
  static int usesCommand(CommandIO& io, CommandEnabler* object) {
    char token[256];
    if (io.getToken(token, sizeof token) != 0) return -1;
    static_cast<Plain*>(object)->uses(token);
    return 0;
  }
};

template <int Kind>
struct PlainKind {
  static const char* word();
  static SceneMember* make(Scene* scene, const char* name) { return new Plain(scene, name, Kind, word()); }
};
template <>
inline const char* PlainKind<SceneMember::kMaterial>::word() {
  return "TestMaterial";
}
template <>
inline const char* PlainKind<SceneMember::kImageMap>::word() {
  return "TestImageMap";
}
template <>
inline const char* PlainKind<SceneMember::kImageFile>::word() {
  return "TestImageFile";
}
template <>
inline const char* PlainKind<SceneMember::kObjectStyle>::word() {
  return "TestStyle";
}
template <>
inline const char* PlainKind<SceneMember::kProfile>::word() {
  return "TestProfile";
}
template <>
inline const char* PlainKind<SceneMember::kAnimTrack>::word() {
  return "TestTrack";
}
template <>
inline const char* PlainKind<SceneMember::kTextBlock>::word() {
  return "TestText";
}

inline SceneMember* makeMarker(Scene* scene, const char* name) { return new Marker(scene, name); }

inline void registerTestKinds() {
  MemberFactory::registerClass("Marker", "object", makeMarker);
  MemberFactory::registerClass("TestMaterial", "material", PlainKind<SceneMember::kMaterial>::make);
  MemberFactory::registerClass("TestImageMap", "imagemap", PlainKind<SceneMember::kImageMap>::make);
  MemberFactory::registerClass("TestImageFile", "imagefile", PlainKind<SceneMember::kImageFile>::make);
  MemberFactory::registerClass("TestStyle", "objectstyle", PlainKind<SceneMember::kObjectStyle>::make);
  MemberFactory::registerClass("TestProfile", "profile", PlainKind<SceneMember::kProfile>::make);
  MemberFactory::registerClass("TestTrack", "anim_track", PlainKind<SceneMember::kAnimTrack>::make);
  MemberFactory::registerClass("TestText", "text_block", PlainKind<SceneMember::kTextBlock>::make);
}

template <int Kind>
Plain* plain(SceneX& scene, const char* name) {
  return static_cast<Plain*>(PlainKind<Kind>::make(&scene, name));
}

// What an object writes: its wrapped block, or only its own lines.
inline std::string writeState(const CommandEnabler& object, bool wrapped) { return stateText(object, wrapped); }

// The scene as command-stream text, wrapped in its "begin"/"end" lines.
inline std::string writeScene(const SceneX& scene) {
  const std::string text = sceneText(scene);
  // fuzz/run.sh gathers the scenes the tests write as seeds for the scene fuzzer.
  if (const char* seeds = std::getenv("HALVOREN_SCENE_SEEDS")) {
    const std::string path = std::string(seeds) + "/" + std::to_string(std::hash<std::string>()(text)) + ".scene";
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
      std::fwrite(text.data(), 1, text.size(), f);
      std::fclose(f);
    }
  }
  return text;
}

// Reads a scene block (with or without its "begin SceneX" line, and with
// its "end SceneX" line added when missing) into the scene; returns the
// number of problems, their messages in `messages`.
inline int readScene(SceneX& scene, const std::string& text, std::vector<std::string>* messages = nullptr) {
  qrArrayClass<CString> found;
  const int problems = readSceneText(scene, text, &found);
  if (messages) {
    for (int i = 0; i < found.count; ++i) {
      char line[512];
      messages->push_back(found.data[i].dump(line, sizeof line));
    }
  }
  return problems;
}

// Reads a written scene into `scene`, failing the test on any problem it
// reports, and writes it again: the round trip is exact when the result
// equals the text.
inline std::string readAndWriteAgain(SceneX& scene, const std::string& text) {
  std::vector<std::string> messages;
  EXPECT_EQ(readScene(scene, text, &messages), 0);
  for (const std::string& m : messages) ADD_FAILURE() << m;
  scene.determineUsedMembers(1);
  return writeScene(scene);
}

}  // namespace scenetest
