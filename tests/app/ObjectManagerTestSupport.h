// What the object manager's tests share: a text block whose characters
// each have an extruded object, and a scene written out as text so that an
// undo can be compared with the scene before the edit, line for line.
#pragma once

#include <set>
#include <string>

#include "core/CommandIO.h"
#include "core/ScopeGuard.h"
#include "scene/ObjectX.h"
#include "scene/ProfileT.h"
#include "scene/SceneX.h"
#include "scene/TextBlock.h"
#include "scene/TextChar.h"
#include "scene/UndoItem.h"
#include "scene/UndoX.h"

namespace apptest {

// A block named `name` with one attribute record and one character per
// letter of `text`; character
// i has the object "<name> <letter>" whose face is "<name>.face<i>".
inline TextBlock* characterBlock(SceneX& scene, const char* name, const std::string& text) {
  auto* block = new TextBlock(&scene, name);
  block->AddAttr();
  for (size_t i = 0; i < text.size(); ++i) {
    TextChar* c = block->AddChar(new TextChar);
    c->code = static_cast<unsigned char>(text[i]);
    c->origIndex = static_cast<int>(i);
    const std::string face = std::string(name) + ".face" + std::to_string(i);
    const std::string object = std::string(name) + " " + text[i];
    new ProfileT(&scene, face.c_str(), block, static_cast<int>(i));
    (new ObjectX(&scene, object.c_str()))->setFaceProfile(face.c_str());
  }
  return block;
}

// The character index an object's face shows; -2 for no character object.
inline int charIndexOf(SceneMember* m) {
  auto* object = dynamic_cast<ObjectX*>(m);
  auto* glyph = object ? dynamic_cast<ProfileT*>(object->getFaceProfile()) : nullptr;
  return glyph ? glyph->getCharIndex() : -2;
}

// A command stream that keeps what is written.
class TextOutput : public CommandIO {
 public:
  explicit TextOutput(CommandEnabler* root) : CommandIO(root, false) {}
  int writeInfo() override {
    text += buffer();
    return 0;
  }
  int writeBuffer(unsigned char* data, int n) override {
    text.append(reinterpret_cast<char*>(data), static_cast<size_t>(n));
    return 0;
  }
  int curPos() override { return static_cast<int>(text.size()); }
  int getToken(char*, int) override { return -1; }
  int getBuffer(unsigned char*, int) override { return -1; }
  std::string text;
};

// Every member, used or not.
inline std::string sceneText(SceneX& scene) {
  ValueSaver<bool> everyMember(scene.saveAll, true);
  TextOutput out(&scene);
  scene.saveWrappedState(out);
  return out.text;
}

// The names of the scene's members other than objects and groups.
inline std::set<std::string> otherMemberNames(SceneX& scene) {
  std::set<std::string> out;
  for (int i = 0; i < scene.animTrackCount(); ++i) out.insert(scene.animTrack(i)->name());
  for (int i = 0; i < scene.objectStyleCount(); ++i) out.insert(scene.objectStyle(i)->name());
  for (int i = 0; i < scene.materialCount(); ++i) out.insert(scene.material(i)->name());
  for (int i = 0; i < scene.profileCount(); ++i) out.insert(scene.profile(i)->name());
  for (int i = 0; i < scene.textBlockCount(); ++i) out.insert(scene.textBlock(i)->name());
  return out;
}

// The names the newest undo step holds.
inline std::set<std::string> newestStepNames(SceneX& scene) {
  std::set<std::string> out;
  UndoX* ring = scene.getUndoredo();
  if (UndoItem* step = ring->slot(ring->undoCount - 1))
    for (int i = 0; i < step->names.count; ++i) out.insert(step->names.data[i].name());
  return out;
}

// The members other than objects the scene gained since `before` that the
// newest undo step does not hold; how many it gained into `gained`.
inline std::string gainedButNotInStep(SceneX& scene, const std::set<std::string>& before, int* gained) {
  const std::set<std::string> named = newestStepNames(scene);
  std::string missing;
  *gained = 0;
  for (const std::string& name : otherMemberNames(scene)) {
    if (before.count(name)) continue;
    ++*gained;
    if (!named.count(name)) missing += name + " ";
  }
  return missing;
}

}  // namespace apptest
