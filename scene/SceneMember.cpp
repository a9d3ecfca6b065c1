#include "scene/SceneMember.h"

#include <cstring>

#include "core/CommandIO.h"
#include "core/Registry.h"
#include "scene/Scene.h"

SceneMember::SceneMember(Scene* scene, int k, const char* name) : owner(scene), kind(k) {
  takeName(name);
  owner->add(this, kind);
}

SceneMember::SceneMember(Scene* scene, int, const SceneMember* source, int mode)
    : saved(source->saved), owner(scene), kind(source->kind) {
  Registry& registry = owner->memberRegistry();
  char name[kNameSize];
  std::strncpy(name, source->name(), kMaxName);
  name[kMaxName] = 0;
  // The source's name exists in the target while the copy is made, so that
  // references settled by the concrete class find its entry.
  NameTag sourceName(&registry, name);
  const bool held = sourceName.data() != nullptr;
  if (mode == 0 || mode == 4) {
    // The copy takes the name over; a member that held it keeps its list place.
    takeName(name);
    if (!held) owner->add(this, kind);
    return;
  }
  if (held) owner->getNextUniqueName(name);
  takeName(name);
  owner->add(this, kind);
}

SceneMember::~SceneMember() {
  owner->remove(this, kind);
  // A member that is gone can no longer be selected: the selection would
  // otherwise keep a dangling pointer.
  owner->selectRemove(this);
  // Clear the entry only when it still leads here: another member that took
  // the name over keeps it.
  RegisteredName* entry = nameTag.entry();
  if (entry->data == this) entry->data = nullptr;
}

void SceneMember::takeName(const char* name) {
  nameTag = NameTag(&owner->memberRegistry(), name, this);
  // A name that already existed keeps its old member pointer only when the
  // registration passes none; ours must win.
  nameTag.entry()->data = this;
}

int SceneMember::rename(const char* newName) {
  char safe[kNameSize];
  std::strncpy(safe, newName ? newName : "", kMaxName);
  safe[kMaxName] = 0;
  makeNameSafe(safe);
  if (std::strcmp(safe, name()) == 0) return 0;
  RegisteredName* entry = nameTag.entry();
  if (entry->data != this) {
    // Our name was taken over by another member: renaming the shared entry
    // would carry that member along. Take the new name on our own.
    takeName(safe);
    return 0;
  }
  return owner->memberRegistry().renameThis(entry, safe);
}

bool SceneMember::isDAGNode() const { return kind == kObject || kind == kLight || kind == kCamera || kind == kGroup; }

int SceneMember::makeNameSafe(char* name) {
  int n = 0;
  for (; name[n]; ++n) {
    unsigned char c = static_cast<unsigned char>(name[n]);
    if (c < 32 || c >= 127 || c == '\\' || c == '"') name[n] = '_';
  }
  return n;
}

void SceneMember::displayName(const char* name, char (&out)[kDisplayableNameSize]) {
  std::strncpy(out, name, kMaxName);
  out[kMaxName] = 0;
  makeDisplayableName(out);
}

void SceneMember::registerAllCommands() { registerCommand("name", nameCommand); }

SceneMember* SceneMember::copyNamed(Scene*) const { return nullptr; }

int SceneMember::saveState(CommandIO& io) const {
  char shown[kDisplayableNameSize];
  displayName(name(), shown);
  io.writeLine("name \"%s\"\n", shown);
  return 0;
}

int SceneMember::nameCommand(CommandIO& io, CommandEnabler* object) {
  char token[kNameSize];
  if (io.getToken(token, sizeof token) != 0) return -1;
  auto* self = static_cast<SceneMember*>(object);
  makeNameSafe(token);
  // A stream that names two members alike is damaged: taking the name over
  // would silently turn every reference read so far (a node's parent among
  // them) to the later member. The later one gets a unique name instead,
  // and the line is reported.
  RegisteredName* entry = self->owner->memberRegistry().getThis(token);
  if (entry && entry->data && entry->data != self) {
    self->owner->getNextUniqueName(token);
    self->rename(token);
    return -1;
  }
  self->rename(token);
  return 0;
}

int SceneMember::endCommand(CommandIO& io, CommandEnabler* object) {
  char word[kNameSize];
  if (io.getToken(word, sizeof word) != 0) return -1;
  if (std::strcmp(word, object->className()) != 0) return -1;
  io.stackPop();
  return 0;
}
