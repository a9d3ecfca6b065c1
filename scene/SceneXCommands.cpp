// The scene block: what a scene writes and the keywords that read it back,
// with the member factory behind "begin".
#include <cstring>

#include "core/CommandIO.h"
#include "core/Failure.h"
#include "scene/MemberFactory.h"
#include "scene/SceneX.h"
#include "scene/SkipBlock.h"
#include "scene/TimingMember.h"

namespace {

SceneX* asScene(CommandEnabler* object) { return static_cast<SceneX*>(object); }

}  // namespace

Registry& SceneX::commandRegistry() const {
  static Registry commands(64);
  return commands;
}

void SceneX::registerSceneCommands() {
  registerCommand("name", nameCommand);
  registerCommand("select", selectCommand);
  registerCommand("selectToggle", selectToggleCommand);
  registerCommand("begin", beginCommand);
  registerCommand("end", endCommand);
  registerCommand("delete", deleteCommand);
  registerCommand("query", queryCommand);
  registerCommand("?", queryCommand);
  registerCommand("dump", dumpCommand);
}

void SceneX::saveList(CommandIO& io, const qrArrayClass<SceneMember*>& list, bool exporting) const {
  for (int i = 0; i < list.count; ++i) {
    const SceneMember* m = list.data[i];
    if (saveAll || (exporting ? m->saved : m->used)) m->saveWrappedState(io);
  }
}

int SceneX::saveState(CommandIO& io) const {
  char shown[CommandEnabler::kDisplayableNameSize];
  SceneMember::displayName(name, shown);
  io.writeLine("name \"%s\"\n", shown);
  if (animGlobals && animGlobals->getAreValuesSet()) animGlobals->saveWrappedState(io);
  for (const qrArrayClass<SceneMember*>* list :
       {&cameras, &imageFiles, &imageMaps, &materials, &textBlocks, &objectStyles, &groups, &objects, &lights,
        &profiles, &animTracks, &gradients})
    saveList(io, *list, false);
  return 0;
}

int SceneX::readBlock(CommandIO& io, qrArrayClass<CString>* messages) {
  if (io.stackTop() != this) io.stackPush(this);
  const int depth = io.stackDepth();
  int problems = 0;
  ReadMessages log;
  auto note = [&](const char* text) {
    ++problems;
    log.add(text);
  };
  while (io.stackDepth() >= depth && io.hasInput()) {
    int result = io.processCommand();
    if (result == -3) break;  // the end marker of a memory stream
    if (parentFailures.count() > 0) {
      // The block's end attached the waiting nodes; each parent missing is one problem.
      problems += static_cast<int>(parentFailures.count());
      log.take(parentFailures);
    } else if (result != 0 || io.errorMsg[0]) {
      // A warning (a word skipped) counts as much as a failed line.
      note(io.errorMsg);
    }
  }
  if (io.stackDepth() >= depth) {
    io.setErrorMsg("Scene error: data ends inside <<%s>> at byte %d.", io.stackTop()->className(), io.curPos());
    note(io.errorMsg);
    while (io.stackDepth() >= depth) io.stackPop();
  }
  problems += resolvePendingParents(log);
  log.moveTo(messages);
  return problems;
}

int SceneX::nameCommand(CommandIO& io, CommandEnabler* object) {
  char token[SceneMember::kNameSize];
  if (io.getToken(token, sizeof token) != 0) return -1;
  asScene(object)->setName(token);
  return 0;
}

int SceneX::selectCommand(CommandIO& io, CommandEnabler* object) {
  char token[SceneMember::kNameSize];
  if (io.getToken(token, sizeof token) != 0) return -1;
  SceneMember* m = asScene(object)->memberData(token);
  if (!m) return -1;
  asScene(object)->select(m);
  return 0;
}

int SceneX::selectToggleCommand(CommandIO& io, CommandEnabler* object) {
  char token[SceneMember::kNameSize];
  if (io.getToken(token, sizeof token) != 0) return -1;
  SceneMember* m = asScene(object)->memberData(token);
  if (!m) return -1;
  asScene(object)->selectToggle(m);
  return 0;
}

int SceneX::beginCommand(CommandIO& io, CommandEnabler* object) {
  char word[SceneMember::kNameSize];
  if (io.getToken(word, sizeof word) != 0) return -1;
  SceneX* scene = asScene(object);
  SceneMember* m = nullptr;
  if (std::strcmp(word, "AnimGlobals") == 0)
    m = scene->animGlobals;
  else
    m = MemberFactory::make(scene, word);
  if (!m) {
    skipBlock(io, word);
    return -1;
  }
  io.stackPush(m);
  return 0;
}

int SceneX::endCommand(CommandIO& io, CommandEnabler* object) {
  char word[SceneMember::kNameSize];
  if (io.getToken(word, sizeof word) != 0) return -1;
  if (std::strcmp(word, object->className()) != 0) return -1;
  SceneX* scene = asScene(object);
  io.stackPop();
  // Parents that never turned up are noted (the error message holds the
  // last of them); the block itself has ended well.
  scene->resolvePendingParents(scene->parentFailures);
  return 0;
}

int SceneX::deleteCommand(CommandIO&, CommandEnabler* object) {
  asScene(object)->selectedDelete();
  return 0;
}

// The answers go to the stream's output. A stream that only reads (a scene
// file naming these keywords) has none: its writer throws, and the line
// fails instead of ending the read.
int SceneX::queryCommand(CommandIO& io, CommandEnabler* object) {
  try {
    asScene(object)->saveWrappedState(io);
  } catch (const Failure&) {
    return -1;
  }
  return 0;
}

int SceneX::dumpCommand(CommandIO& io, CommandEnabler* object) {
  try {
    asScene(object)->saveState(io);
  } catch (const Failure&) {
    return -1;
  }
  return 0;
}
