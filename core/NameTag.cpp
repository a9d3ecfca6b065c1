#include "core/NameTag.h"

#include <climits>

Registry NameTag::defaultRegistry(4093);

NameTag::NameTag() : reg(&defaultRegistry), ent(defaultRegistry.registerThis("unnamed", nullptr)) {}

NameTag::NameTag(Registry* registry, const char* name, void* data)
    : reg(registry ? registry : &defaultRegistry), ent(reg->registerThis(name, data)) {}

NameTag::NameTag(const NameTag& other) {
  other.checkForwarding();
  reg = other.reg;
  ent = reg->registerThis(other.ent->name, other.ent->data);
}

NameTag& NameTag::operator=(const NameTag& other) {
  if (this == &other) return *this;
  other.checkForwarding();
  // Our own entry may have been renamed away: following it first releases
  // the forwarded reference properly instead of stranding the old entry.
  checkForwarding();
  // Take the new reference before dropping the old one: both may be the
  // same entry, whose last reference must not go in between.
  RegisteredName* taken = other.ent;
  if (taken->refCount < INT_MAX) ++taken->refCount;
  reg->unregisterThis(ent);
  reg = other.reg;
  ent = taken;
  return *this;
}

NameTag::~NameTag() {
  checkForwarding();
  if (reg && ent) reg->unregisterThis(ent);
}

void NameTag::checkForwarding() const {
  if (!reg || !ent) return;
  while (ent->forward) {
    RegisteredName* target = ent->forward;
    if (--ent->refCount > 0) {
      if (target->refCount < INT_MAX) ++target->refCount;
    } else {
      // Out of the table already; the forward link's reference becomes ours.
      RegisteredName::destroy(ent);
    }
    ent = target;
  }
}

bool NameTag::operator==(const NameTag& other) const {
  checkForwarding();
  other.checkForwarding();
  return reg == other.reg && ent == other.ent;
}

const char* NameTag::name() const {
  checkForwarding();
  return ent->name;
}

void* NameTag::data() const {
  checkForwarding();
  return ent->data;
}

RegisteredName* NameTag::entry() const {
  checkForwarding();
  return ent;
}
