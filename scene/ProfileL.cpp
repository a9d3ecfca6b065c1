/*
 * Keeps a copy of a preset bevel outline that is identified by an index. Scene text holds the
 * index and a load line; loading looks up the preset and copies its curves into this object's
 * cache, which later flattening works from. The index has to be set before load runs.
 */
#include "scene/ProfileL.h"

#include "core/CommandIO.h"
#include "core/Registry.h"
#include "scene/MemberFactory.h"
#include "scene/PresetProfiles.h"

namespace {

ProfileL* asProfile(CommandEnabler* object) { return static_cast<ProfileL*>(object); }

SceneMember* makeProfileL(Scene* scene, const char* name) { return new ProfileL(scene, name); }

}  // namespace

// kKeep lets an outline without loops count as a successful build. Tolerance 0 is a start value
// that the first flatten request replaces.
ProfileL::ProfileL(Scene* scene, const char* name) : CachedProfile(scene, name, ProfileCache::Loops::kKeep, 0) {
  registerProfileLCommands();
}

ProfileL::ProfileL(Scene* scene, const char* name, const ProfileL* source)
    : CachedProfile(scene, name, source), libIdx(source->libIdx) {
  registerProfileLCommands();
}

ProfileL::ProfileL(Scene* scene, const ProfileL* source, int mode)
    : CachedProfile(scene, source, mode), libIdx(source->libIdx) {
  registerProfileLCommands();
}

void ProfileL::registerKind() { MemberFactory::registerClass("ProfileL", "profile", makeProfileL); }

SceneMember* ProfileL::copyNamed(Scene* target) const { return new ProfileL(target, name(), this); }

Registry& ProfileL::commandRegistry() const {
  static Registry commands(64);
  return commands;
}

void ProfileL::registerProfileLCommands() {
  registerAllCommands();
  registerCommand("libIdx", libIdxCommand);
  registerCommand("load", loadCommand);
  registerCommand("end", endCommand);
}

ProfileL& ProfileL::operator=(const ProfileL& source) {
  if (&source == this) return *this;
  libIdx = source.libIdx;
  cache.assign(source.cache);
  return *this;
}

void ProfileL::setLibidx(int index) {
  libIdx = index;
  cache.changed();
}

int ProfileL::saveState(CommandIO& io) const {
  Profile::saveState(io);
  io.writeLine("libIdx %d\n", libIdx);
  // Written after the index, because loadCommand looks the preset up by it.
  io.writeLine("load\n");
  return 0;
}

int ProfileL::libIdxCommand(CommandIO& io, CommandEnabler* object) {
  int index = 0;
  if (io.getInt(&index) != 0) return -1;
  asProfile(object)->setLibidx(index);
  return 0;
}

int ProfileL::loadCommand(CommandIO&, CommandEnabler* object) {
  ProfileL* self = asProfile(object);
  Profile* preset = presetProfile(self->libIdx);
  InputProfile2* curves = preset ? preset->profileGeom() : nullptr;
  // Without a preset or its curves the load fails and the present outline stays.
  if (!curves) return -1;
  // The libIdx line read before this has already marked the cache as changed, so the next
  // flattening builds from these curves.
  self->cache.outline() = *curves;
  return 0;
}
