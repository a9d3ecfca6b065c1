/*
 * Carries swatch members between scenes and record streams. Names are made legal and unique first;
 * a member is then copied into the scene or adopted by it, and is locked either way. Writing wraps
 * the member in a temporary scene and saves that scene; reading pushes a scene or swatch on the
 * stream's command stack, and the matching "end" takes the swatch off again. Stream functions
 * answer 0 or -1, while the two copying functions throw instead.
 */
#include "app/styles/TorvaSwatchRecord.h"

#include <cstring>
#include <memory>
#include <string>

#include "app/api/VeskNames.h"
#include "app/api/VeskPutMember.h"
#include "app/styles/TorvaStyle.h"
#include "core/AFileSpec.h"
#include "core/CommandIO.h"
#include "core/Failure.h"
#include "scene/SceneX.h"

namespace swatchrecord {

SceneX* AsSceneX(Scene* scene) { return dynamic_cast<SceneX*>(scene); }

void MakeLegalAndUnique(Scene* scene, char* name) {
  SceneX* s = AsSceneX(scene);
  AFileSpec::makeLegalFilename(name);
  // The test comes after makeLegalFilename because legalising can turn a free name into a taken
  // one. The copy in `legal` keeps the base name apart from the output buffer while
  // VeskGetUniqueName writes to `name`.
  if (s && VeskNameExists(s, name, true)) {
    char legal[SceneMember::kNameSize];
    std::strcpy(legal, name);
    VeskGetUniqueName(s, legal, name, nullptr);
  }
}

void NewSwatchName(Scene* scene, const char* base, char* out) {
  VeskGetUniqueName(AsSceneX(scene), base, out, nullptr);
  MakeLegalAndUnique(scene, out);
}

NameTag NewSwatchTag(Scene* scene, const char* base, Registry* registry) {
  char name[SceneMember::kNameSize];
  NewSwatchName(scene, base, name);
  return NameTag(registry ? registry : &scene->memberRegistry(), name);
}

SceneMember* CopyIntoScene(Scene* scene, SceneMember* source, const char* name, const char* fallback, int mode) {
  if (!source) throw Failure::memberMissing("swatch without a member to copy");
  // The condition groups as (name && *name) ? name : fallback, so a null name is never
  // dereferenced.
  SceneMember* copy = VeskPutMember(AsSceneX(scene), source, mode, name && *name ? name : fallback);
  if (!copy) throw Failure::allocation("copy of a swatch member");
  copy->locked = true;
  return copy;
}

SceneMember* AdoptIntoScene(Scene* scene, SceneMember* member, int mode) {
  if (!member) throw Failure::memberMissing("swatch without a member");
  // A member already in this scene is used as it stands, so locking it below changes the caller's
  // own object, not a copy.
  SceneMember* bound = member->scene() == scene ? member : VeskPutMember(AsSceneX(scene), member, mode, nullptr);
  if (!bound) throw Failure::allocation("copy of a swatch member");
  bound->locked = true;
  return bound;
}

int WritePayload(CommandIO& io, const char* sceneName, SceneMember* member) {
  auto payload = std::make_unique<SceneX>(sceneName);
  // The copy goes into the temporary scene before any output, so a failure here answers -1 with
  // nothing written. The scene is destroyed on return, and `member` stays where it was.
  if (!VeskPutMember(payload.get(), member, ePutKeepExisting, nullptr)) return -1;
  payload->saveAll = true;
  return payload->saveWrappedState(io);
}

void WriteDescription(CommandIO& io, const char* text) {
  // Escaped, so that a double quote in the text reads back as written.
  char shown[CommandEnabler::kDisplayableNameSize];
  // strncpy leaves no terminator when the text fills the space, hence the explicit zero in the
  // last byte. Longer text is cut, not refused.
  std::strncpy(shown, text, sizeof shown - 1);
  shown[sizeof shown - 1] = 0;
  CommandEnabler::makeDisplayableName(shown);
  io.writeLine("Description \"%s\"\n", shown);
}

int ReadSceneWord(CommandIO& io) {
  char word[CommandIO::kTokenSize];
  if (io.getToken(word, sizeof word) != 0) {
    io.setErrorMsg("Swatch error: \"begin\" without a class name.");
    return -1;
  }
  if (std::strcmp(word, "SceneX") != 0) {
    io.setErrorMsg("Swatch error: unexpected block <<%s>> in a swatch.", word);
    return -1;
  }
  return 0;
}

int ReadPayloadInto(CommandIO& io, SceneX* scene) {
  if (!scene) return -1;
  // The payload's own "name" line names the scene it was written from; the
  // scene it is read into keeps its name.
  const std::string keptName = scene->getName();
  // The depth before the push is the mark to return to. From depth 2 the scene makes it 3; a
  // finished block is back at 2, whereas status 0 at depth 3 means the data ran out inside the
  // block.
  const int depth = io.stackDepth();
  io.stackPush(scene);
  int status = io.processCommands();
  if (status == 0 && io.stackDepth() > depth) {
    io.setErrorMsg("Swatch error: data ends inside the swatch's scene at byte %d.", io.curPos());
    status = -1;
  }
  while (io.stackDepth() > depth) io.stackPop();
  // Runs after a failed read too, since the "name" line may already have been carried out by then.
  scene->setName(keptName.c_str());
  return status == 0 ? 0 : -1;
}

int BeginPayloadCommand(CommandIO& io, CommandEnabler* object) {
  if (ReadSceneWord(io) != 0) return -1;
  return ReadPayloadInto(io, AsSceneX(static_cast<TorvaStyle*>(object)->GetScene()));
}

int BindMember(CommandIO& io, TorvaStyle* swatch, MemberLookup find, const char* kind) {
  char name[SceneMember::kNameSize];
  if (ReadName(io, name) != 0) return -1;
  // A swatch without a scene takes the same error path as an unknown name, so `find` always gets a
  // real scene.
  SceneMember* member = swatch->GetScene() ? find(*swatch->GetScene(), name) : nullptr;
  if (!member) {
    io.setErrorMsg("Swatch error: no %s named \"%s\".", kind, name);
    return -1;
  }
  swatch->SetNameTag(member->getNameTag(), nullptr);
  return 0;
}

void RegisterMemberSwatchCommands(CommandEnabler& prototype, CommandEnabler::Handler name) {
  prototype.registerCommand("Name", name);
  prototype.registerCommand("begin", BeginPayloadCommand);
  prototype.registerCommand("end", EndCommand);
}

int WriteRecord(const TorvaStyle& swatch, CommandIO& io, SceneMember* member, const char* sceneName) {
  if (!member) return -1;
  // The qualified call runs the base version; a virtual call would enter the kind's own saveState
  // override instead.
  swatch.TorvaStyle::saveState(io);
  return WritePayload(io, sceneName, member);
}

int ReadName(CommandIO& io, char (&out)[SceneMember::kNameSize]) {
  if (io.getToken(out, sizeof out) != 0) {
    io.setErrorMsg("Swatch error: \"Name\" without a name.");
    return -1;
  }
  return 0;
}

int ReadDescription(CommandIO& io, char (&out)[CommandEnabler::kDisplayableNameSize], bool* fits) {
  if (io.getToken(out, sizeof out) != 0) {
    io.setErrorMsg("Swatch error: \"Description\" without a text.");
    return -1;
  }
  *fits = std::strlen(out) <= 254;
  // Overlong text that was read still returns 0: at 255 characters *fits is false, and
  // DescriptionCommand leaves the swatch's description unchanged.
  return 0;
}

int EndCommand(CommandIO& io, CommandEnabler* object) {
  // Zeroed so that the message below has a valid string to print even when no token was read.
  char word[CommandIO::kTokenSize] = {};
  if (io.getToken(word, sizeof word) != 0 || std::strcmp(word, object->className()) != 0) {
    io.setErrorMsg("Swatch error: <<end %s>> closes a <<%s>>.", word, object->className());
    return -1;
  }
  // Popped only after the class word matches; a mismatch leaves the object on the stack.
  io.stackPop();
  return 0;
}

}  // namespace swatchrecord
