/*
 * Stores an outline with the artwork file and layer it came from, and reads and writes it as scene
 * text. The setters record the origin and mark the cache as changed, without opening the file.
 * saveState writes file, layer and the curves themselves; on reading, the filename and layer
 * handlers fill the fields, and begin passes the outline on for its own block.
 */
#include "scene/ProfileI.h"

#include <cstring>

#include "core/CommandIO.h"
#include "core/LocationLine.h"
#include "core/Registry.h"
#include "scene/MemberFactory.h"

namespace {

// The cast is unchecked: the handlers registered here must be given a ProfileI.
ProfileI* asProfile(CommandEnabler* object) { return static_cast<ProfileI*>(object); }

SceneMember* makeProfileI(Scene* scene, const char* name) { return new ProfileI(scene, name); }

}  // namespace

ProfileI::ProfileI(Scene* scene, const char* name)
    : CachedProfile(scene, name, ProfileCache::Loops::kDropSlivers, kFirstTolerance) {
  registerProfileICommands();
}

ProfileI::ProfileI(Scene* scene, const char* name, const ProfileI* source)
    : CachedProfile(scene, name, source), file(source->file) {
  registerProfileICommands();
  std::memcpy(layer, source->layer, sizeof layer);
}

ProfileI::ProfileI(Scene* scene, const ProfileI* source, int mode)
    : CachedProfile(scene, source, mode), file(source->file) {
  registerProfileICommands();
  std::memcpy(layer, source->layer, sizeof layer);
}

void ProfileI::registerKind() { MemberFactory::registerClass("ProfileI", "profile", makeProfileI); }

SceneMember* ProfileI::copyNamed(Scene* target) const { return new ProfileI(target, name(), this); }

Registry& ProfileI::commandRegistry() const {
  // One registry shared by the class, made at the first call and so present whenever a constructor
  // runs.
  static Registry commands(64);
  return commands;
}

void ProfileI::registerProfileICommands() {
  registerAllCommands();
  registerCommand("filename", filenameCommand);
  registerCommand("layer", layerCommand);
  registerCommand("begin", beginCommand);
  registerCommand("end", endCommand);
  registerCommand("load", loadCommand);
}

ProfileI& ProfileI::operator=(const ProfileI& source) {
  if (&source == this) return *this;
  file = source.file;
  std::memcpy(layer, source.layer, sizeof layer);
  // The stamp moves on from this object's own value, not the source's, so holders of the old stamp
  // notice the change.
  cache.assign(source.cache);
  return *this;
}

void ProfileI::setFileSpec(const AFileSpec* spec) {
  // Null clears the location.
  file = spec ? *spec : AFileSpec();
  cache.changed();
}

void ProfileI::setDisplayableName(const char* name) {
  file = AFileSpec(name ? name : "", true);
  cache.changed();
}

void ProfileI::setLayer(const char* name) {
  // strncpy leaves no terminator when the name fills the limit, so the last byte is set by hand: a
  // 300-character name keeps its first 255.
  std::strncpy(layer, name ? name : "", kLayerSize - 1);
  layer[kLayerSize - 1] = 0;
  cache.changed();
}

int ProfileI::saveState(CommandIO& io) const {
  Profile::saveState(io);
  // The whole location is written: a path cut short would name another file.
  writeLocationLine(io, "filename", file);
  char layerShown[kDisplayableNameSize];
  displayName(layer, layerShown);
  io.writeLine("layer \"%s\"\n", layerShown);
  cache.outline().saveWrappedState(io);
  return 0;
}

int ProfileI::filenameCommand(CommandIO& io, CommandEnabler* object) {
  char text[AFileSpec::kMaxDisplayableName];
  if (io.getToken(text, sizeof text) != 0) return -1;
  asProfile(object)->setDisplayableName(text);
  return 0;
}

int ProfileI::layerCommand(CommandIO& io, CommandEnabler* object) {
  char text[kLayerSize];
  if (io.getToken(text, sizeof text) != 0) return -1;
  asProfile(object)->setLayer(text);
  return 0;
}

int ProfileI::beginCommand(CommandIO& io, CommandEnabler* object) {
  char word[CommandIO::kTokenSize];
  // The outline is the one nested block accepted; another word fails before anything is pushed.
  if (io.getToken(word, sizeof word) != 0 || std::strcmp(word, "InputProfile2") != 0) return -1;
  io.stackPush(&asProfile(object)->cache.outline());
  return 0;
}

// Fails unless a file and a layer were set before it. No artwork is read here: the curves come
// from the scene text, and changed() makes the next flattening use them.
int ProfileI::loadCommand(CommandIO&, CommandEnabler* object) {
  ProfileI* self = asProfile(object);
  char shown[AFileSpec::kMaxDisplayableName];
  self->file.makeDisplayableName(shown, sizeof shown);
  if (self->file.isEmpty() || !shown[0] || !self->layer[0]) return -1;
  self->cache.changed();
  return 0;
}
